/*
 * Drives the figure properties dialog, which edits an ArrowLineSettings made of a horizontal
 * manual flag, a horizontal length, a vertical manual flag and a vertical length, in that order as
 * the presets and results show. Preset fills the widgets before the dialog is shown, and Result
 * reads them back after Ok or Cancel. Each auto/manual radio pair enables only its own length
 * edit. Lengths are typed key by key, so the edits' own input handling takes part in each test.
 */
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "dialogs/PropertiesDialog.h"

namespace korvan {
namespace {

// When the widget is missing, this records a non-fatal failure naming it and returns nullptr.
template <typename T>
T* Child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

class PropertiesDialogTest : public ::testing::Test {
 protected:
  // Preset runs before show, and the exposure wait lets the mouse and key events below reach the
  // window.
  void Show(const ArrowLineSettings& preset) {
    dialog_.Preset(preset);
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
  }
  QRadioButton* Radio(const char* name) { return Child<QRadioButton>(dialog_, name); }
  QLineEdit* Edit(const char* name) { return Child<QLineEdit>(dialog_, name); }
  // Selecting all and pressing Delete clears the old text first, so an empty string leaves the
  // edit empty.
  void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }

  TPropertiesDialog1 dialog_;
};

TEST_F(PropertiesDialogTest, CaptionsAndTheAutomaticStart) {
  // Value-initialised settings: both directions automatic and both edits disabled.
  Show({});
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Свойства фигуры"));
  QStringList groups;
  for (QGroupBox* g : dialog_.findChildren<QGroupBox*>()) groups << g->title();
  EXPECT_EQ(groups, (QStringList{QStringLiteral("Длина линий от фигуры до горизонтальной стрелки"),
                                 QStringLiteral("Длина линий от фигуры до вертикальной стрелки")}));
  for (const char* name : {"AutoStrelkaHorRadioButton1", "AutoStrelkaVerRadioButton1"}) {
    EXPECT_EQ(Radio(name)->text(), QStringLiteral("Автоматический подбор"));
    EXPECT_TRUE(Radio(name)->isChecked());
  }
  for (const char* name : {"HandleStrelkaHorRadioButton1", "HandleStrelkaVerRadioButton1"})
    EXPECT_EQ(Radio(name)->text(), QStringLiteral("Задать вручную"));
  EXPECT_FALSE(Edit("StrelkaLineLengthHorEdit1")->isEnabled());
  EXPECT_FALSE(Edit("StrelkaLineLengthVerEdit1")->isEnabled());
  EXPECT_EQ(Child<QPushButton>(dialog_, "OkButton1")->text(), QStringLiteral("Принять"));
  EXPECT_EQ(Child<QPushButton>(dialog_, "CancelButton1")->text(), QStringLiteral("Отменить"));
  EXPECT_EQ(Child<QPushButton>(dialog_, "HelpButton1")->text(), QStringLiteral("Справка"));
}

TEST_F(PropertiesDialogTest, PresetShowsTheFiguresSettings) {
  // Horizontal is manual with length 15. Vertical is automatic, yet its stored 40 still shows in
  // its disabled edit.
  Show({true, 15, false, 40});
  EXPECT_TRUE(Radio("HandleStrelkaHorRadioButton1")->isChecked());
  EXPECT_TRUE(Radio("AutoStrelkaVerRadioButton1")->isChecked());
  EXPECT_EQ(Edit("StrelkaLineLengthHorEdit1")->text(), QStringLiteral("15"));
  EXPECT_EQ(Edit("StrelkaLineLengthVerEdit1")->text(), QStringLiteral("40"));
  EXPECT_TRUE(Edit("StrelkaLineLengthHorEdit1")->isEnabled());
  EXPECT_FALSE(Edit("StrelkaLineLengthVerEdit1")->isEnabled());
}

TEST_F(PropertiesDialogTest, RadiosEnableTheirOwnEditOnly) {
  Show({});
  QTest::mouseClick(Radio("HandleStrelkaVerRadioButton1"), Qt::LeftButton);
  EXPECT_TRUE(Edit("StrelkaLineLengthVerEdit1")->isEnabled());
  EXPECT_FALSE(Edit("StrelkaLineLengthHorEdit1")->isEnabled());
  // Clicking the vertical pair leaves the horizontal pair as it was, so the two pairs are separate
  // groups.
  EXPECT_TRUE(Radio("AutoStrelkaHorRadioButton1")->isChecked());
  QTest::mouseClick(Radio("AutoStrelkaVerRadioButton1"), Qt::LeftButton);
  EXPECT_FALSE(Edit("StrelkaLineLengthVerEdit1")->isEnabled());
}

TEST_F(PropertiesDialogTest, ManualWithAnEmptyLengthGivesZero) {
  // The preset 25 is typed away, and the emptied edit reads back as 0.
  Show({false, 25, false, 0});
  QTest::mouseClick(Radio("HandleStrelkaHorRadioButton1"), Qt::LeftButton);
  Type(Edit("StrelkaLineLengthHorEdit1"), QString());
  Child<QPushButton>(dialog_, "OkButton1")->click();
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  EXPECT_EQ(dialog_.Result(), (ArrowLineSettings{true, 0, false, 0}));
}

TEST_F(PropertiesDialogTest, LengthsAreReadAsLeadingWholeNumbers) {
  // Both directions are manual, so both edits are enabled for typing.
  Show({true, 0, true, 0});
  Type(Edit("StrelkaLineLengthHorEdit1"), QStringLiteral(" 12abc"));
  Type(Edit("StrelkaLineLengthVerEdit1"), QStringLiteral("-7.5"));
  Child<QPushButton>(dialog_, "OkButton1")->click();
  // " 12abc" gives 12, because the leading space is skipped and the trailing letters are ignored;
  // "-7.5" gives -7, because the sign is kept and the fraction is dropped.
  EXPECT_EQ(dialog_.Result(), (ArrowLineSettings{true, 12, true, -7}));
}

TEST_F(PropertiesDialogTest, EscCancelsAndF1StaysOpen) {
  Show({});
  // F1 does not close the dialog.
  QTest::keyClick(&dialog_, Qt::Key_F1);
  EXPECT_TRUE(dialog_.isVisible());
  QTest::mouseClick(Radio("HandleStrelkaHorRadioButton1"), Qt::LeftButton);
  // Esc pressed inside an enabled edit still rejects the whole dialog.
  QTest::keyClick(Edit("StrelkaLineLengthHorEdit1"), Qt::Key_Escape);
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_EQ(dialog_.result(), QDialog::Rejected);
}

TEST_F(PropertiesDialogTest, CancelLeavesTheSettingsAlone) {
  Show({true, 5, false, 0});
  Child<QPushButton>(dialog_, "CancelButton1")->click();
  EXPECT_EQ(dialog_.result(), QDialog::Rejected);
  // After Cancel, Result still reports the preset values.
  EXPECT_EQ(dialog_.Result(), (ArrowLineSettings{true, 5, false, 0}));
}

}  // namespace
}  // namespace korvan
