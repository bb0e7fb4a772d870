// The input box, the settings dialog and the about box, shown offscreen and driven by keys and
// clicks as a user would.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/InputBoxDialog.h"
#include "dialogs/PropertiesDialog.h"
#include "dialogs/SchemeTextValidator.h"
#include "dialogs/SettingsDialog.h"
#include "dialogs/TablePropertiesDialog.h"
#include "library/HelpTopics.h"

namespace korvan {
namespace {

// Sets every field before show, since the box lays itself out only on its first activation (see
// TheFirstActivationAloneSetsTheBoxUp); the 130-pixel edit width drives the size checks below.
std::unique_ptr<TInputBoxDialog1> ShownInputBox(const QString& prompt, const QString& text = {}) {
  auto box = std::make_unique<TInputBoxDialog1>();
  box->Caption = QStringLiteral("Новая схема");
  box->Prompt = prompt;
  box->InitialText = text;
  box->EditWidth = 130;
  box->show();
  return box;
}

TEST(InputBox, AShortPromptLeavesTheBox374PixelsWide) {
  auto box = ShownInputBox(QStringLiteral("Имя:"), QStringLiteral("Дом"));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Новая схема"));
  // The label shows the prompt with four spaces appended.
  EXPECT_EQ(box->Label1->text(), QStringLiteral("Имя:    "));
  EXPECT_EQ(box->Edit1->text(), QStringLiteral("Дом"));
  EXPECT_EQ(box->width(), 374);
  // The field starts where the label ends.
  EXPECT_EQ(box->Edit1->x(), box->Label1->x() + box->Label1->width());
  // The field fills the box up to 20 pixels from its right edge.
  EXPECT_EQ(box->Edit1->x() + box->Edit1->width(), box->width() - 20);
}

TEST(InputBox, ALongPromptWidensTheBoxSoTheWholeFieldShows) {
  auto box = ShownInputBox(QStringLiteral("Введите, пожалуйста, имя новой схемы, под которым она будет сохранена:"));
  EXPECT_GT(box->width(), 374);
  // A prompt too long for 374 pixels widens the box to the field's x plus the 130-pixel edit width
  // plus 16.
  EXPECT_EQ(box->width(), box->Edit1->x() + 130 + 16);
  EXPECT_GT(box->Edit1->width(), 100);
  EXPECT_LE(box->Edit1->x() + box->Edit1->width(), box->width());
}

TEST(InputBox, TheFirstActivationAloneSetsTheBoxUp) {
  auto box = ShownInputBox(QStringLiteral("Имя:"), QStringLiteral("Дом"));
  // After the first show, changing the text and prompt and showing again applies neither: the edit
  // keeps the typed text and the label keeps the first prompt.
  box->Edit1->setText(QStringLiteral("Сарай"));
  box->Prompt = QStringLiteral("Другое:");
  box->hide();
  box->show();
  EXPECT_EQ(box->Edit1->text(), QStringLiteral("Сарай"));
  EXPECT_EQ(box->Label1->text(), QStringLiteral("Имя:    "));
}

TEST(InputBox, EnterAcceptsAndEscapeCancels) {
  auto box = ShownInputBox(QStringLiteral("Имя:"));
  box->Edit1->setText(QStringLiteral("Баня"));
  // Return in the edit accepts and hides the box; Text() then returns the edit's contents.
  QTest::keyClick(box->Edit1, Qt::Key_Return);
  EXPECT_EQ(box->result(), QDialog::Accepted);
  EXPECT_FALSE(box->isVisible());
  EXPECT_EQ(box->Text(), QStringLiteral("Баня"));

  box = ShownInputBox(QStringLiteral("Имя:"));
  QTest::keyClick(box->Edit1, Qt::Key_Escape);
  EXPECT_EQ(box->result(), QDialog::Rejected);
  EXPECT_FALSE(box->isVisible());

  box = ShownInputBox(QStringLiteral("Имя:"));
  box->HelpButton1->click();  // no help of its own: the box stays
  EXPECT_TRUE(box->isVisible());
  box->OKButton1->click();
  EXPECT_EQ(box->result(), QDialog::Accepted);
}

// Related fields get different values, so a whole-struct comparison catches a field read from the
// wrong control; the maxima 3000 and 2000 bound the size edits.
SettingsDialogValues SomeValues() {
  SettingsDialogValues v;
  v.BackgroundColor = 0xFFFFFF;
  v.ImageWidth = 1280;
  v.MaxImageWidth = 3000;
  v.ImageHeight = 1024;
  v.MaxImageHeight = 2000;
  v.GridEnabled = false;
  v.GridStep = 20;
  v.GridColor = 0xC0C0C0;
  v.ShowStrelki = true;
  v.StrelkiVidColor = 1;
  v.StrelkiColor = 0x808080;
  v.AreaZnak = 2;
  v.PerimetrZnak = 3;
  v.FormulaZnak = 4;
  return v;
}

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_.SetValues(SomeValues());
    dialog_.show();
  }
  test::ScriptedPrompter prompter_;
  ScopedPrompter scope_{&prompter_};
  TSettingsDialog1 dialog_;
};

TEST_F(SettingsDialogTest, ShowsTheValuesItWasGiven) {
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Настройки"));
  EXPECT_EQ(dialog_.ImageWidthEdit1->text(), QStringLiteral("1280"));
  EXPECT_EQ(dialog_.ImageHeightEdit1->text(), QStringLiteral("1024"));
  EXPECT_FALSE(dialog_.GridCheckBox1->isChecked());
  EXPECT_EQ(dialog_.StepGridEdit1->value(), 20);
  EXPECT_EQ(dialog_.GridColorPanel1->Color(), 0xC0C0C0u);
  // StrelkiVidColor 1 selects SelectColorRadioButton1, and 0 selects FigureColorRadioButton1, as
  // AcceptingCollectsEveryValue expects.
  EXPECT_TRUE(dialog_.SelectColorRadioButton1->isChecked());
  EXPECT_EQ(dialog_.PerimetrZnakEdit1->value(), 3);
  // The grid step ranges from 1 to 100 and each digit count from 1 to 10.
  EXPECT_EQ(dialog_.StepGridEdit1->minimum(), 1);
  EXPECT_EQ(dialog_.StepGridEdit1->maximum(), 100);
  for (QSpinBox* spin : {dialog_.AreaZnakEdit1, dialog_.PerimetrZnakEdit1, dialog_.FormulaZnakEdit1}) {
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 10);
  }
}

TEST_F(SettingsDialogTest, GridAndArrowColourControlsFollowTheirSwitches) {
  // With the grid off, its step and colour controls are disabled; the arrow colour button is
  // enabled because the select-colour option is chosen.
  EXPECT_FALSE(dialog_.StepGridEdit1->isEnabled());
  EXPECT_FALSE(dialog_.StepGridLabel1->isEnabled());
  EXPECT_FALSE(dialog_.GridColorLabel1->isEnabled());
  EXPECT_FALSE(dialog_.GridColorSpeedButton1->isEnabled());
  EXPECT_TRUE(dialog_.StrelkiColorSpeedButton1->isEnabled());
  dialog_.GridCheckBox1->click();
  EXPECT_TRUE(dialog_.StepGridEdit1->isEnabled());
  EXPECT_TRUE(dialog_.GridColorSpeedButton1->isEnabled());
  dialog_.FigureColorRadioButton1->click();
  EXPECT_FALSE(dialog_.StrelkiColorSpeedButton1->isEnabled());
  dialog_.SelectColorRadioButton1->click();
  EXPECT_TRUE(dialog_.StrelkiColorSpeedButton1->isEnabled());
}

TEST_F(SettingsDialogTest, AcceptingCollectsEveryValue) {
  dialog_.GridCheckBox1->click();
  dialog_.StepGridEdit1->setValue(35);
  dialog_.FigureColorRadioButton1->click();
  dialog_.ShowStrelkiCheckBox1->click();
  dialog_.FormulaZnakEdit1->setValue(7);
  // The surrounding spaces and trailing letters are dropped, giving 800, and a height above
  // MaxImageHeight is clamped to 2000.
  dialog_.ImageWidthEdit1->setText(QStringLiteral(" 800px "));
  dialog_.ImageHeightEdit1->setText(QStringLiteral("9999"));
  dialog_.OKButton1->click();
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  SettingsDialogValues want = SomeValues();
  want.GridEnabled = true;
  want.GridStep = 35;
  want.StrelkiVidColor = 0;
  want.ShowStrelki = false;
  want.FormulaZnak = 7;
  want.ImageWidth = 800;
  want.ImageHeight = 2000;
  // Compared whole, so every field left untouched must come back as it was given.
  EXPECT_EQ(dialog_.Values(), want);
}

TEST_F(SettingsDialogTest, EnterInASizeEditAcceptsAndLettersGiveTheSmallestSize) {
  // Text with no number yields 1, the smallest size, and only the edited width changes.
  dialog_.ImageWidthEdit1->setText(QStringLiteral("abc"));
  QTest::keyClick(dialog_.ImageWidthEdit1, Qt::Key_Return);
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  EXPECT_EQ(dialog_.Values().ImageWidth, 1);
  EXPECT_EQ(dialog_.Values().ImageHeight, 1024);
}

TEST_F(SettingsDialogTest, EnterElsewhereAndCancelAcceptNothing) {
  dialog_.GridCheckBox1->click();
  // Return in the step spin box neither accepts nor closes the dialog.
  QTest::keyClick(dialog_.StepGridEdit1, Qt::Key_Return);
  EXPECT_TRUE(dialog_.isVisible());
  dialog_.ImageWidthEdit1->setText(QStringLiteral("10"));
  // Escape rejects, and Values() still returns the original set, so the edited width is not
  // collected.
  QTest::keyClick(&dialog_, Qt::Key_Escape);
  EXPECT_EQ(dialog_.result(), QDialog::Rejected);
  EXPECT_EQ(dialog_.Values(), SomeValues());
}

TEST_F(SettingsDialogTest, ColourButtonsAskForAColourStartingFromTheirPanel) {
  // The prompter records the starting colour as decimal text, so the background panel's 0xFFFFFF
  // must show as QString::number(0xFFFFFF).
  prompter_.QueueColor(0x00FF00);
  dialog_.FonColorSpeedButton1->click();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QString::number(0xFFFFFF));
  EXPECT_EQ(dialog_.FonColorPanel1->Color(), 0x00FF00u);
  EXPECT_EQ(dialog_.FonColorSpeedButton1->toolTip(), QStringLiteral("Выбор цвета"));

  prompter_.QueueColor(std::nullopt);  // cancelled: the panel keeps its colour
  dialog_.StrelkiColorSpeedButton1->click();
  EXPECT_EQ(dialog_.StrelkiColorPanel1->Color(), 0x808080u);

  // The grid is switched on first, because its colour button is disabled while the grid is off.
  dialog_.GridCheckBox1->click();
  prompter_.QueueColor(0x0000FF);
  dialog_.GridColorSpeedButton1->click();
  dialog_.OKButton1->click();
  // On OK each colour is read from its panel: the two chosen ones, and the cancelled one
  // unchanged.
  EXPECT_EQ(dialog_.Values().BackgroundColor, 0x00FF00u);
  EXPECT_EQ(dialog_.Values().GridColor, 0x0000FFu);
  EXPECT_EQ(dialog_.Values().StrelkiColor, 0x808080u);
}

// The box links the help and the README, no web address.
TEST(AboutBox, ShowsTheTitleAndVersionAndOpensTheHelpAndTheReadme) {
  test::ScriptedPrompter prompter;
  ScopedPrompter scope(&prompter);
  // Only local file URLs are used; the prompter records them, so the files need not exist.
  const QUrl help = QUrl::fromLocalFile(QStringLiteral("/usr/share/korvan/Korvan/DOC/ShemaHelp.html"));
  const QUrl readme = QUrl::fromLocalFile(QStringLiteral("/usr/share/korvan/Korvan/DOC/README.md"));
  TAboutDialog1 box(QStringLiteral("Korvan"), QStringLiteral("Версия 1.0 от 14-06-2018"), help, readme);
  box.show();
  EXPECT_EQ(box.windowTitle(), QStringLiteral("О программе"));
  EXPECT_EQ(box.ProductNamePanel1->text(), QStringLiteral("Korvan"));
  EXPECT_EQ(box.ProductVersionPanel1->text(), QStringLiteral("Версия 1.0 от 14-06-2018"));
  // Every label in the box is checked, so none of them shows a web address.
  for (const QLabel* label : box.findChildren<QLabel*>()) {
    EXPECT_FALSE(label->text().contains(QStringLiteral("http"))) << label->text().toStdString();
    EXPECT_FALSE(label->text().contains(QStringLiteral("example"))) << label->text().toStdString();
  }
  // Emitting linkActivated stands in for a click on each link; each must open its own URL, in
  // order.
  emit box.HelpLabel1->linkActivated(box.HelpLabel1->text());
  emit box.ReadmeLabel1->linkActivated(box.ReadmeLabel1->text());
  ASSERT_EQ(prompter.opened.size(), 2);
  EXPECT_EQ(prompter.opened[0], help);
  EXPECT_EQ(prompter.opened[1], readme);
  // Escape closes the box, and after it is shown again the Close button closes it too.
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_FALSE(box.isVisible());
  box.show();
  box.CloseButton1->click();
  EXPECT_FALSE(box.isVisible());
}

// Each dialog's "Справка" and F1 open the help document at the dialog's own place; a missing
// document is told.
TEST(DialogHelp, TheHelpButtonAndF1OpenTheHelpAtTheDialogsPlace) {
  test::ScriptedPrompter prompter;
  ScopedPrompter scope(&prompter);
  QTemporaryDir docs;
  const QString document = docs.filePath(QStringLiteral("ShemaHelp.html"));
  QFile file(document);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // An empty file is enough, since the help file only has to exist.
  file.close();
  SetHelpFile(document, QStringLiteral("Korvan"));
  TInputBoxDialog1 input;
  TSettingsDialog1 settings;
  TPropertiesDialog1 properties;
  TTablePropertiesDialog1 table;
  const struct {
    QDialog* dialog;
    QString anchor;
  } cases[] = {{&input, help::kSchemes}, {&settings, help::kSettings}, {&properties, help::kDimensions},
               {&table, help::kTables}};
  for (const auto& c : cases) {
    c.dialog->show();
    // Cleared for each dialog: the button and F1 must each open exactly one URL, two in all, both
    // pointing at the help file and the dialog's anchor.
    prompter.opened.clear();
    c.dialog->findChild<QPushButton*>(QStringLiteral("HelpButton1"))->click();
    QTest::keyClick(c.dialog, Qt::Key_F1);
    ASSERT_EQ(prompter.opened.size(), 2) << c.anchor.toStdString();
    for (const QUrl& url : prompter.opened) {
      EXPECT_EQ(url.toLocalFile(), document);
      EXPECT_EQ(url.fragment(), c.anchor);
    }
    // The dialog is hidden afterwards so each case starts from a fresh show.
    EXPECT_TRUE(c.dialog->isVisible());  // the help leaves the dialog open
    c.dialog->hide();
  }
  // A help file that does not exist opens nothing and gives a warning naming its full path.
  SetHelpFile(document + QStringLiteral(".missing"), QStringLiteral("Korvan"));
  prompter.opened.clear();
  settings.show();
  settings.HelpButton1->click();
  EXPECT_TRUE(prompter.opened.isEmpty());
  ASSERT_FALSE(prompter.shown.isEmpty());
  EXPECT_EQ(prompter.shown.last().text, QStringLiteral("Файл не найден: ") + document + QStringLiteral(".missing"));
  // Cleared so that later tests do not inherit the help file.
  SetHelpFile(QString(), QString());
}

// Every text field of the dialogs refuses what a scheme file cannot hold, typed or pasted, and
// keeps what it can.
TEST(DialogTextFields, RefuseCharactersTheSchemeFileCannotHold) {
  TInputBoxDialog1 input;
  TSettingsDialog1 settings;
  TPropertiesDialog1 properties;
  const std::pair<QDialog*, const char*> fields[] = {{&input, "Edit1"},
                                                     {&settings, "ImageWidthEdit1"},
                                                     {&properties, "StrelkaLineLengthHorEdit1"}};
  // One line edit from each of three dialogs; all must apply the same character rule.
  for (const auto& [dialog, name] : fields) {
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->clear();
    // Typed one character at a time: ≈ is dropped and every other character is kept.
    for (QChar c : QStringLiteral("Дом≈1")) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
    EXPECT_EQ(edit->text(), QStringLiteral("Дом1")) << name;
    // A paste that holds any refused character is refused whole, leaving the text unchanged.
    QApplication::clipboard()->setText(QStringLiteral("x\u2248y"));
    edit->paste();
    EXPECT_EQ(edit->text(), QStringLiteral("Дом1")) << name;  // the paste is refused whole
    // № is accepted and appended to the text.
    QApplication::clipboard()->setText(QStringLiteral("№5"));
    edit->paste();
    EXPECT_EQ(edit->text(), QStringLiteral("Дом1№5")) << name;
  }
  // RefusedCharacterHint names the refused character in its message.
  EXPECT_EQ(RefusedCharacterHint(QStringLiteral("≈")), QStringLiteral("Символ «≈» нельзя сохранить в схеме"));
}

}  // namespace
}  // namespace korvan
