// What the window tells the user about where they are — its title, the status bar, the hints —
// and what it remembers between runs.

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QSplitter>
#include <QStatusBar>

#include "common/WindowFixture.h"

namespace korvan::test {
namespace {

class WindowState : public WindowTest {};

QByteArray ReadSchemeBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(WindowState, TheTitleNamesTheSchemeAndMarksUnsavedChanges) {
  Start(Rectangles(2));
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("[*]Схема — Korvan"));
  EXPECT_FALSE(form_->isWindowModified());
  Select(0);
  Action("DeleteFigureAction1")->trigger();
  EXPECT_TRUE(form_->isWindowModified());
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(form_->isWindowModified());
  EXPECT_EQ(form_->statusBar()->currentMessage(), QStringLiteral("Схема сохранена"));

  // A scheme opened from another folder is named with its file and folder.
  QTemporaryDir elsewhere;
  const QString outside = elsewhere.filePath(QStringLiteral("Чужая.kvn"));
  WriteSchemeFile(outside, Rectangles(1));
  ASSERT_TRUE(form_->SwitchScheme(outside));
  EXPECT_EQ(form_->windowTitle(),
            QStringLiteral("[*]Чужая.kvn (") + QDir::toNativeSeparators(elsewhere.path()) + QStringLiteral(") — Korvan"));
}

TEST_F(WindowState, TheStatusBarSaysWhatJustHappened) {
  Start(Rectangles(2));
  Select(1);
  Action("CopyFigureAction1")->trigger();
  EXPECT_EQ(form_->statusBar()->currentMessage(), QStringLiteral("Скопировано"));
  form_->statusBar()->clearMessage();
  form_->CopyToClipboardItem1Click();
  EXPECT_EQ(form_->statusBar()->currentMessage(), QStringLiteral("Скопировано"));
  const QString picture = folder_ + QStringLiteral("рисунок.png");
  ASSERT_TRUE(form_->SaveSceneImageTo(picture, QStringLiteral("bmp")));
  EXPECT_EQ(form_->statusBar()->currentMessage(),
            QStringLiteral("Рисунок сохранён в ") + QDir::toNativeSeparators(picture));
}

TEST_F(WindowState, EveryCommandWithAKeyNamesItInItsHint) {
  Start();
  int withKeys = 0;
  for (QAction* a : form_->findChildren<QAction*>()) {
    if (a->objectName().isEmpty() || a->shortcut().isEmpty()) continue;
    ++withKeys;
    EXPECT_TRUE(a->toolTip().contains(a->shortcut().toString(QKeySequence::NativeText))) << a->objectName().toStdString();
    EXPECT_EQ(a->statusTip(), a->toolTip()) << a->objectName().toStdString();
  }
  EXPECT_GT(withKeys, 0);
  EXPECT_EQ(Action("SaveShemaItem1")->toolTip(), QStringLiteral("Сохранить (Ctrl+S)"));
  // Every button of the tools column and the ribbon says what it does.
  for (QToolButton* b : form_->findChildren<QToolButton*>()) {
    // Qt's own buttons (the menu bar's overflow, the tab bar's scroll arrows) are left out.
    if (b->objectName().isEmpty() || b->objectName().startsWith(QLatin1String("qt_")) ||
        qobject_cast<QTabBar*>(b->parentWidget()))
      continue;
    EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
    EXPECT_EQ(b->statusTip(), b->toolTip()) << b->objectName().toStdString();
  }
}

// A file manager opening a ".kvn" starts the editor with its path alone: that scheme opens in its
// folder, whatever was open last.
TEST_F(WindowState, ASchemeFileOnTheCommandLineIsOpenedInItsFolder) {
  WriteScheme(QStringLiteral("Б.kvn"), Rectangles(1));
  WriteScheme(QStringLiteral("В.kvn"), Rectangles(3));
  env_.arguments = {folder_ + QStringLiteral("В.kvn")};
  form_ = std::make_unique<TKorvanForm1>(env_);
  form_->FormCreate();
  EXPECT_EQ(form_->Document().State().ShemaFolder, folder_);
  EXPECT_EQ(form_->Document().State().ShemaFile, folder_ + QStringLiteral("В.kvn"));
  EXPECT_EQ(Figures().size(), 3u);
  EXPECT_EQ(form_->ShemaList()->currentText(), QStringLiteral("В"));
}

TEST_F(WindowState, SizePlaceSplitterAndTheLastSchemeAreRememberedPerUser) {
  WriteScheme(QStringLiteral("Б.kvn"), Rectangles(1));
  Start(Rectangles(2));
  ASSERT_EQ(QFileInfo(form_->Document().State().ShemaFile).completeBaseName(), QStringLiteral("Б"));
  ASSERT_TRUE(form_->SwitchScheme(folder_ + QStringLiteral("Схема.kvn")));
  form_->resize(1300, 820);
  auto* splitter = Child<QSplitter>("CanvasSplitter1");
  splitter->setSizes({400, 300});
  QApplication::processEvents();
  const QList<int> sizes = splitter->sizes();
  const QSize size = form_->size();
  ASSERT_TRUE(form_->close());
  form_.reset();

  Open();
  EXPECT_EQ(form_->size(), size);
  EXPECT_EQ(Child<QSplitter>("CanvasSplitter1")->sizes(), sizes);
  EXPECT_EQ(form_->Document().State().ShemaFile, folder_ + QStringLiteral("Схема.kvn"));
  EXPECT_EQ(Figures().size(), 2u);
}

}  // namespace
}  // namespace korvan::test

namespace korvan::test {
namespace {

// On the screen the suite runs on (a 1366 x 768 laptop in one of its runs) the window fits, the
// ribbon's groups and the scheme list are in sight without scrolling, the formula grid shows five
// rows and the splitter between canvas and grid moves.
TEST_F(WindowState, EveryControlIsReachableOnTheScreen) {
  Start(Rectangles(2), {{QStringLiteral("А"), QStringLiteral("1"), QString()}});
  const QRect free = form_->screen()->availableGeometry();
  EXPECT_LE(form_->frameGeometry().width(), free.width());
  EXPECT_LE(form_->height() + kWindowFrameAllowance, free.height());

  // Every group of the first ribbon page, the scheme list's among them, lies inside the page's
  // viewport as it is shown (no horizontal scroll bar hides any of it).
  auto* ribbon = Child<QTabWidget>("bsRibbon1");
  auto* page = qobject_cast<QScrollArea*>(ribbon->widget(0));
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
  const QRect shown = page->viewport()->rect();
  for (QGroupBox* group : page->widget()->findChildren<QGroupBox*>()) {
    const QRect at(group->mapTo(page->viewport(), QPoint(0, 0)), group->size());
    EXPECT_TRUE(shown.contains(at)) << group->title().toStdString();
  }
  QWidget* list = form_->ShemaList();
  EXPECT_TRUE(shown.contains(QRect(list->mapTo(page->viewport(), QPoint(0, 0)), list->size())));

  // Five rows of the grid in sight, with the splitter as far toward the grid as it goes.
  auto* splitter = Child<QSplitter>("CanvasSplitter1");
  splitter->setSizes({10000, 0});
  QApplication::processEvents();
  QTableWidget* grid = form_->FormulaTableWidget();
  while (grid->rowCount() < 6) grid->insertRow(grid->rowCount());
  EXPECT_LE(grid->rowViewportPosition(4) + grid->rowHeight(4), grid->viewport()->height());
  // Nothing of the panel lies over the grid: the line of the computed formula stays below it.
  auto* computed = Child<QLabel>("FormulaPanel1");
  EXPECT_LE(grid->mapTo(form_.get(), QPoint(0, grid->height())).y(), computed->mapTo(form_.get(), QPoint(0, 0)).y());
  const QList<int> before = splitter->sizes();
  splitter->setSizes({before[0] - 50, before[1] + 50});
  EXPECT_EQ(splitter->sizes()[1], before[1] + 50);
  // The canvas keeps room to be seen.
  EXPECT_GE(Child<QWidget>("ScrollBox1")->height(), 200);
}

}  // namespace
}  // namespace korvan::test

namespace korvan::test {
namespace {

// "Печать..." (Ctrl+P) shows the preview of the pages; "Экспорт в PDF..." and "Экспорт в SVG..."
// write the pages and the drawing where the user says, the name's extension added when missing.
TEST_F(WindowState, PrintAndTheDocumentExportsGoThroughTheirDialogs) {
  Start(Rectangles(2), {{QStringLiteral("Пол"), QStringLiteral("Фигура_1_Площадь*2"), QString()}});
  prompter_.printPdf = folder_ + QStringLiteral("printed.pdf");
  canvas_->setFocus();
  Key(Qt::Key_P, Qt::ControlModifier);
  ASSERT_EQ(prompter_.printed, QStringList{QStringLiteral("Схема")});
  EXPECT_TRUE(QFileInfo(prompter_.printPdf).size() > 1000);
  EXPECT_EQ(form_->statusBar()->currentMessage(), QStringLiteral("Схема отправлена на печать"));

  prompter_.QueueFileName(folder_ + QStringLiteral("Отчёт"));
  Action("ExportPdfItem1")->trigger();
  const QString pdf = folder_ + QStringLiteral("Отчёт.pdf");
  ASSERT_TRUE(QFileInfo::exists(pdf));
  EXPECT_TRUE(ReadSchemeBytes(pdf).startsWith("%PDF"));
  EXPECT_EQ(form_->statusBar()->currentMessage(), QStringLiteral("PDF сохранён в ") + QDir::toNativeSeparators(pdf));

  prompter_.QueueFileName(folder_ + QStringLiteral("Чертёж.svg"));
  Action("ExportSvgItem1")->trigger();
  EXPECT_TRUE(ReadSchemeBytes(folder_ + QStringLiteral("Чертёж.svg")).contains("<svg"));

  // A folder that is not there: told, nothing written.
  prompter_.QueueFileName(folder_ + QStringLiteral("нет/x.pdf"));
  Action("ExportPdfItem1")->trigger();
  ASSERT_FALSE(prompter_.shown.isEmpty());
  EXPECT_TRUE(prompter_.shown.back().text.startsWith(QStringLiteral("Не удалось сохранить PDF")));
  EXPECT_TRUE(prompter_.shown.back().text.contains(QStringLiteral("x.pdf")));
}

}  // namespace
}  // namespace korvan::test
