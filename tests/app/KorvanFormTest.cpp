// The main window built offscreen over temporary folders, driven through its handlers.

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include "app/KorvanForm.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "common/WindowFixture.h"
#include "model/SchemeFile.h"
#include "support/IniDocument.h"

namespace korvan {
namespace {

// Writes a scheme file with the given number of rectangles from test::Rectangles and the given
// formula rows; with the default the file holds no formula rows.
void WriteScheme(const QString& path, int figures, const FormulaGrid& rows = {}) {
  test::WriteSchemeFile(path, test::Rectangles(figures), rows);
}

// Every window in a test shares the fixture's env_ and prompter_, so answers queued and messages
// recorded carry over when a test builds a second window.
class KorvanFormTest : public test::FormTest {
 protected:
  // The arguments go into env_ before the window is built, because the constructor takes env_;
  // FormCreate then loads the scheme and the window state.
  std::unique_ptr<TKorvanForm1> Start(const QStringList& args = {}) {
    env_.arguments = args;
    auto form = std::make_unique<TKorvanForm1>(env_);
    form->FormCreate();
    return form;
  }
};

// "А" sorts before "Б", so А.kvn with its three figures opens even though Б.kvn was written first.
TEST_F(KorvanFormTest, StartsOnTheFirstSchemeOfTheFolder) {
  const QString folder = schemes_.path() + QLatin1Char('/');
  WriteScheme(folder + QStringLiteral("Б.kvn"), 1);
  WriteScheme(folder + QStringLiteral("А.kvn"), 3, {{QStringLiteral("Ф"), QStringLiteral("1+1"), QStringLiteral("2.0")}});
  // Nothing follows the '?', so no exchange file is named (compare the exchange test below, where
  // a path follows it).
  auto form = Start({folder + QLatin1Char('?')});
  EXPECT_EQ(form->windowTitle(), QStringLiteral("[*]А — Korvan"));  // "*" shows before the name once changed
  EXPECT_EQ(form->Document().State().ShemaFolder, folder);
  EXPECT_EQ(form->Document().State().ShemaFile, folder + QStringLiteral("А.kvn"));
  EXPECT_EQ(form->Document().Scene().Figures.size(), 3u);
  EXPECT_EQ(form->Document().State().ImageWidth, 640);
  EXPECT_EQ(form->SceneBitmap.size(), QSize(640, 480));
  EXPECT_EQ(form->FormulaRowsFromGrid().value(0).value(1), QStringLiteral("1+1"));
  EXPECT_TRUE(form->Document().UndoList().empty());
  EXPECT_FALSE(form->Document().State().Modified);
  EXPECT_TRUE(prompter_.shown.isEmpty());
  // close() returns whether the close was accepted; with nothing changed it is accepted and no
  // question is recorded.
  EXPECT_TRUE(form->close());  // unchanged: closes without a question
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

// Without the trailing '?' the folder argument is not used; the window falls back to Korvan/Sample
// under exe_, and the scene there is empty.
TEST_F(KorvanFormTest, WithoutAQuestionMarkTheSampleFolderIsUsed) {
  auto form = Start({schemes_.path() + QLatin1Char('/')});
  EXPECT_EQ(form->Document().State().ShemaFolder, exe_.path() + QStringLiteral("/Korvan/Sample/"));
  EXPECT_EQ(form->Document().State().ShemaFile, exe_.path() + QStringLiteral("/Korvan/Sample/Схема 1.kvn"));
  EXPECT_TRUE(form->Document().Scene().Figures.empty());
  EXPECT_EQ(form->Document().State().SettingsFile, exe_.path() + QStringLiteral("/Korvan/Korvan.ini"));
}

TEST_F(KorvanFormTest, CloseAfterAnEditAsksToSave) {
  const QString folder = schemes_.path() + QLatin1Char('/');
  const QString file = folder + QStringLiteral("Комната.kvn");
  WriteScheme(file, 2);
  auto form = Start({folder + QLatin1Char('?')});
  // Drops the last figure through Edit, which is enough to make close ask to save, as the
  // questions below show.
  const auto edit = [&] {
    form->Document().Edit(SchemeChange::Figures, [](stScena& scene, FormulaGrid&) {
      scene.Figures.pop_back();
      return true;
    });
  };
  edit();

  // Cancel: the window stays.
  prompter_.QueueAnswer(Answer::Cancel);
  // The queued Cancel is the answer to the save question, so the close is refused and the window
  // stays.
  EXPECT_FALSE(form->close());
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Сохранить схему?"));
  EXPECT_EQ(prompter_.shown[0].caption, QStringLiteral("Korvan"));

  // No: closes, the file keeps both figures.
  prompter_.QueueAnswer(Answer::No);
  EXPECT_TRUE(form->close());
  // The file is read back on its own, apart from the window, to see what actually reached the
  // disk.
  stScena onDisk;
  FormulaGrid rows;
  EditorState state;
  ASSERT_TRUE(LoadShemaFile(file, onDisk, rows, state));
  EXPECT_EQ(onDisk.Figures.size(), 2u);

  // Yes: saved, then closed.
  form = Start({folder + QLatin1Char('?')});
  edit();
  prompter_.QueueAnswer(Answer::Yes);
  EXPECT_TRUE(form->close());
  ASSERT_TRUE(LoadShemaFile(file, onDisk, rows, state));
  EXPECT_EQ(onDisk.Figures.size(), 1u);
}

// The save on close fails because the target folder does not exist; the close is then refused and
// the undo history kept.
TEST_F(KorvanFormTest, FailedSaveOnCloseKeepsTheWindowOpen) {
  const QString folder = schemes_.path() + QLatin1Char('/');
  WriteScheme(folder + QStringLiteral("A.kvn"), 1);
  auto form = Start({folder + QLatin1Char('?')});
  // TakeStep alone is enough for close to ask, as the queued Yes and the two recorded messages
  // show.
  form->Document().TakeStep();
  form->Document().State().ShemaFile = folder + QStringLiteral("missing/dir/A.kvn");
  prompter_.QueueAnswer(Answer::Yes);
  EXPECT_FALSE(form->close());
  // The first message is the save question and the second is the failure, naming the file and the
  // reason.
  ASSERT_EQ(prompter_.shown.size(), 2);
  EXPECT_EQ(prompter_.shown[1].text, QStringLiteral("Не удалось сохранить схему: ") +
                                         form->Document().State().ShemaFile + QStringLiteral("\nПапка не найдена"));
  EXPECT_FALSE(form->Document().UndoList().empty());  // nothing was given up
}

// Each case puts in text that Windows-1251 cannot encode; the message names the figure or formula
// and the character. In the third case the bad character is in the name itself, so the row is
// named by its number.
TEST_F(KorvanFormTest, AFailedSaveSaysWhyInRussian) {
  const QString folder = schemes_.path() + QLatin1Char('/');
  WriteScheme(folder + QStringLiteral("A.kvn"), 1);
  auto form = Start({folder + QLatin1Char('?')});
  // Text the file cannot hold, put in from outside the editor's inputs, is named with its place.
  const struct {
    const char* what;
    std::function<void(stScena&, FormulaGrid&)> put;
    QString reason;
  } cases[] = {
      {"a figure's text",
       [](stScena& scene, FormulaGrid&) {
         scene.Figures[0].Name = QStringLiteral("Стена");
         scene.Figures[0].Text = QStringLiteral("≈ 5 м");
       },
       QStringLiteral("Фигура «Стена»: в тексте символ «≈», которого нет в кодировке Windows-1251")},
      {"a formula",
       [](stScena&, FormulaGrid& rows) { rows = {{QStringLiteral("Итог"), QStringLiteral("2\u00D73"), QString()}}; },
       QStringLiteral("Формула «Итог»: в формуле символ «×», которого нет в кодировке Windows-1251")},
      {"a character beyond the first plane",
       [](stScena&, FormulaGrid& rows) { rows = {{QStringLiteral("A\U0001F600"), QString(), QString()}}; },
       QStringLiteral("Формула в строке 1: в имени символ «\U0001F600», которого нет в кодировке Windows-1251")},
  };
  // After each case the bad text is cleared and the rows are reset to one plain row "A", so the
  // next failure comes only from the next case's own text.
  for (const auto& c : cases) {
    form->Document().Change(SchemeChange::Figures, [&](stScena& scene, FormulaGrid& rows) { c.put(scene, rows); });
    // Cleared so that index 0 is the message from this save.
    prompter_.shown.clear();
    form->SaveShemaItem1Click();
    ASSERT_EQ(prompter_.shown.size(), 1) << c.what;
    EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Не удалось сохранить схему: ") + folder +
                                           QStringLiteral("A.kvn\n") + c.reason)
        << c.what;
    form->Document().Change(SchemeChange::Figures, [](stScena& scene, FormulaGrid& rows) {
      scene.Figures[0].Text.clear();
      rows = {{QStringLiteral("A"), QString(), QString()}};
    });
  }
}

// Trace of the exchange file: FormulaNorma "Двойной+1" becomes "Пол*2+1", then "2*3*2+1", the form
// written back under FormulaStr. The values are Пол = 6.0 and Двойной = 12.0.
TEST_F(KorvanFormTest, ExchangeFileIsReadAtStartAndWrittenOnSave) {
  const QString folder = schemes_.path() + QLatin1Char('/');
  WriteScheme(folder + QStringLiteral("Дом.kvn"), 2,
              {{QStringLiteral("Пол"), QStringLiteral("2*3"), QString()},
               {QStringLiteral("Двойной"), QStringLiteral("Пол*2"), QString()}});
  const QString exchange = schemes_.path() + QStringLiteral("/obmen.ini");
  IniDocument doc;
  ASSERT_TRUE(doc.SetValue(QStringLiteral("Formula"), QStringLiteral("FormulaNorma"), QStringLiteral("Двойной+1")));
  ASSERT_TRUE(doc.SetValue(QStringLiteral("Formula"), QStringLiteral("FormulaCount"), QStringLiteral("1")));
  ASSERT_TRUE(doc.SetValue(QStringLiteral("Formula"), QStringLiteral("FormulaVid_1"), QStringLiteral("0")));
  ASSERT_TRUE(doc.SetValue(QStringLiteral("Formula"), QStringLiteral("FormulaName_1"), QStringLiteral("Смета_1")));
  ASSERT_TRUE(doc.SaveFile(exchange));

  // The text after '?' is the exchange file's path; it is read during FormCreate and then removed.
  auto form = Start({folder + QLatin1Char('?') + exchange});
  EXPECT_FALSE(QFileInfo::exists(exchange));  // read once, then gone
  EXPECT_EQ(form->Document().Link().SmetaNormaFormula, QStringLiteral("Двойной+1"));
  ASSERT_EQ(form->Document().Link().SmetaFormulas.size(), 1u);
  EXPECT_EQ(form->Document().Link().SmetaFormulas[0].Name, QStringLiteral("Смета_1"));
  // Values are computed as the scheme is read, each row seeing the rows above it.
  const FormulaGrid rows = form->FormulaRowsFromGrid();
  EXPECT_EQ(rows.value(0).value(2), QStringLiteral("6.0"));
  EXPECT_EQ(rows.value(1).value(2), QStringLiteral("12.0"));

  // TakeStep marks the scheme changed, so close asks; the Yes saves, and the save writes the
  // exchange file again.
  form->Document().TakeStep();
  prompter_.QueueAnswer(Answer::Yes);
  EXPECT_TRUE(form->close());
  IniDocument written;
  ASSERT_TRUE(written.LoadFile(exchange));
  // Every formula name is expanded, also "Пол" that comes in with the later row: the estimate
  // program knows only measures.
  EXPECT_EQ(written.Value(QStringLiteral("Formula"), QStringLiteral("FormulaStr")),
            std::optional<QString>(QStringLiteral("2*3*2+1")));
}

// Opening a FIFO with no writer would block, so the window has to see that the path is not a
// regular file before it reads; it reports this and does not remove the path.
TEST_F(KorvanFormTest, AnExchangePathThatIsNoFileIsToldAndLeftAlone) {
  const QString folder = schemes_.path() + QLatin1Char('/');
  WriteScheme(folder + QStringLiteral("A.kvn"), 1);
  const QString fifo = folder + QStringLiteral("exchange.ini");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);  // no writer: reading would hang
  auto form = Start({folder + QLatin1Char('?') + fifo});
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text,
            QStringLiteral("Файл обмена не прочитан: ") + fifo + QStringLiteral("\nЭто не обычный файл"));
  EXPECT_TRUE(QFileInfo(fifo).exists());  // not removed as a read exchange file would be
}

// A named exchange file that is absent still leaves the scheme linked, with no estimate formulas
// and no message.
TEST_F(KorvanFormTest, MissingExchangeFileIsSkipped) {
  const QString folder = schemes_.path() + QLatin1Char('/');
  auto form = Start({folder + QStringLiteral("?") + folder + QStringLiteral("absent.ini")});
  EXPECT_TRUE(form->Document().Link().Linked());
  EXPECT_TRUE(form->Document().Link().SmetaFormulas.empty());
  EXPECT_TRUE(prompter_.shown.isEmpty());
  // An empty table proposes the first free formula name.
  EXPECT_EQ(form->FormulaRowsFromGrid(), (FormulaGrid{{QStringLiteral("Формула_1"), QString(), QString()}}));
}

// With Rectangles(2) the first rectangle's corner lands at (10, 10) in black, and (5, 5) stays
// background white.
TEST_F(KorvanFormTest, SceneIsPaintedAndExportedAtItsFullSize) {
  const QString folder = schemes_.path() + QLatin1Char('/');
  WriteScheme(folder + QStringLiteral("A.kvn"), 2);
  auto form = Start({folder + QLatin1Char('?')});
  // The first rectangle's top-left corner is drawn in its black pen on the white background.
  EXPECT_EQ(form->SceneBitmap.pixel(10, 10), qRgb(0, 0, 0));
  EXPECT_EQ(form->SceneBitmap.pixel(5, 5), qRgb(255, 255, 255));
  auto* figures = form->findChild<QComboBox*>(QStringLiteral("FigureComboBox1"));
  ASSERT_NE(figures, nullptr);
  ASSERT_EQ(figures->count(), 2);
  EXPECT_EQ(figures->itemText(1), QStringLiteral("Фигура_2"));

  // Both paths use the bmp filter, yet each reads back at 640 × 480 with the black corner, so a
  // suffix the user typed is kept.
  for (const char* suffix : {"bmp", "png"}) {
    const QString path = folder + QStringLiteral("export.") + QLatin1String(suffix);
    ASSERT_TRUE(form->SaveSceneImageTo(path, QStringLiteral("bmp")));
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(640, 480)) << suffix;
    EXPECT_EQ(saved.pixel(10, 10), qRgb(0, 0, 0)) << suffix;
  }
  // No suffix typed: the filter's format is added.
  ASSERT_TRUE(form->SaveSceneImageTo(folder + QStringLiteral("plain"), QStringLiteral("bmp")));
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("plain.bmp")));
  EXPECT_TRUE(prompter_.shown.isEmpty());

  // A folder that does not exist: told, not crashed.
  EXPECT_FALSE(form->SaveSceneImageTo(folder + QStringLiteral("no/such/x.bmp"), QStringLiteral("bmp")));
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_TRUE(prompter_.shown[0].text.contains(QStringLiteral("x.bmp")));
}

// Pixel (40, 7) lies on the first vertical grid line: white with the grid off, grey C0C0C0 with it
// on. Each toggle redraws SceneBitmap.
TEST_F(KorvanFormTest, GridToggleRepaints) {
  auto form = Start();
  auto* grid = form->findChild<QAction*>(QStringLiteral("GridItem1"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(form->SceneBitmap.pixel(40, 7), qRgb(255, 255, 255));
  grid->trigger();
  EXPECT_TRUE(form->Document().State().GridEnabled);
  EXPECT_EQ(form->SceneBitmap.pixel(40, 7), qRgb(0xC0, 0xC0, 0xC0));  // the vertical line at x = 40
  grid->trigger();
  EXPECT_FALSE(form->Document().State().GridEnabled);
  EXPECT_EQ(form->SceneBitmap.pixel(40, 7), qRgb(255, 255, 255));
}

// The panel is narrowed by limiting its maximum width: 119 when open and 12 when hidden, and each
// click switches between them.
TEST_F(KorvanFormTest, ToolsPanelHidesAndShows) {
  auto form = Start();
  auto* panel = form->findChild<QWidget*>(QStringLiteral("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->maximumWidth(), 119);
  form->HideToolsPanelSpeedButton1Click();
  EXPECT_EQ(panel->maximumWidth(), 12);
  form->HideToolsPanelSpeedButton1Click();
  EXPECT_EQ(panel->maximumWidth(), 119);
}

// Each visible tool button's icon is drawn at 19 × 19 and must have at least one pixel that is not
// fully transparent; at least 10 buttons must be visible.
TEST_F(KorvanFormTest, EveryShownToolButtonHasAPicture) {
  auto form = Start();
  auto* group = form->findChild<QWidget*>(QStringLiteral("FigureGroupBox1"));
  ASSERT_NE(group, nullptr);
  int shown = 0;
  for (QToolButton* b : group->findChildren<QToolButton*>()) {
    if (b->isHidden()) continue;
    ++shown;
    const QImage icon = b->icon().pixmap(19, 19).toImage();
    ASSERT_FALSE(icon.isNull()) << b->objectName().toStdString();
    bool inked = false;
    for (int y = 0; y < icon.height() && !inked; ++y)
      for (int x = 0; x < icon.width() && !inked; ++x) inked = qAlpha(icon.pixel(x, y)) > 0;
    EXPECT_TRUE(inked) << b->objectName().toStdString();
  }
  EXPECT_GE(shown, 10);
}

// The window is shown and exposed first so the labels have their laid-out widths; each visible
// caption must be at least as wide as its text.
TEST_F(KorvanFormTest, TheToolsColumnShowsItsCaptionsWhole) {
  auto form = Start();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  auto* column = form->findChild<QWidget*>(QStringLiteral("ToolsPanel1"));
  ASSERT_NE(column, nullptr);
  int captions = 0;
  for (QLabel* label : column->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    ++captions;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
  }
  EXPECT_GE(captions, 5);
}

// For example, with a free area 1366 wide the width must lie between min(1280, 1366 − allowance)
// and 1366 − allowance, the allowance leaving room for the side frames.
TEST_F(KorvanFormTest, TheWindowFitsItsDefaultSize) {
  auto form = Start();
  // The widest ribbon page scrolls instead of widening the window past a common screen; the window
  // is 1280 wide at least where the screen's free area allows, never wider than that area.
  EXPECT_LE(form->minimumSizeHint().width(), 1280);
  const int free = form->screen()->availableGeometry().width();
  EXPECT_GE(form->width(), std::min(1280, free - kWindowSideFrameAllowance));
  EXPECT_LE(form->width(), free - kWindowSideFrameAllowance);
}

// Other tests and helpers look controls up by these object names, so each must exist; the grid's
// three headers and the formula caption are checked by their texts.
TEST_F(KorvanFormTest, ControlsCarryTheirNames) {
  auto form = Start();
  for (const char* name : {"bsRibbon1", "Panel1", "ToolsPanel1", "LupaPanel1", "LupaPaintBox1", "ScrollBox1",
                           "PaintBox1", "FigureComboBox1", "FormulaStringGrid1", "FormulaPanel1",
                           "bsSkinStatusPanel1", "bsSkinStatusPanel2", "bsSkinStatusPanel3",
                           "HideToolsPanelSpeedButton1"})
    EXPECT_NE(form->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
  auto* grid = form->FormulaTableWidget();
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Имя формулы"));
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Формула"));
  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Значение"));
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("FormulaPanel1"))->text(), QStringLiteral(" Расчетная формула: "));
}

}  // namespace
}  // namespace korvan
