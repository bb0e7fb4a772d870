// The font dialog of "Шрифт >>": the text colour beside Qt's chooser, and a face this machine
// lacks kept as stored unless the user picks another.

#include <QFontDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "dialogs/FontDialog.h"

namespace korvan {
namespace {

stFont Stored(const QString& face) {
  stFont f;
  f.Name = face;
  f.Size = 12;
  f.Height = -16;
  f.Charset = 204;
  f.Color = 0x0000FF;
  f.Italic = true;
  return f;
}

TEST(FontDialog, OkWithoutChangesKeepsTheStoredFontEvenAMissingFace) {
  for (const QString& face : {QStringLiteral("Шрифт, которого нет 123"), QStringLiteral("Liberation Sans")}) {
    TFontDialog1 dialog(Stored(face));
    EXPECT_EQ(dialog.Result(), Stored(face)) << face.toStdString();
  }
}

// Esc and Enter typed in the chooser close the whole dialog, not the chooser inside it.
TEST(FontDialog, EscAndEnterAnswerForTheWholeDialog) {
  for (const auto& [key, result] : {std::pair{Qt::Key_Escape, QDialog::Rejected}, std::pair{Qt::Key_Return, QDialog::Accepted}}) {
    TFontDialog1 dialog(Stored(QStringLiteral("Liberation Sans")));
    dialog.show();
    QWidget* edit = dialog.Chooser()->focusWidget() ? dialog.Chooser()->focusWidget() : dialog.Chooser();
    QTest::keyClick(edit, key);
    EXPECT_FALSE(dialog.isVisible()) << key;
    EXPECT_EQ(dialog.result(), result) << key;
  }
}

TEST(FontDialog, TheColourButtonSetsTheTextColourOnly) {
  test::ScriptedPrompter prompter;
  ScopedPrompter scope(&prompter);
  TFontDialog1 dialog(Stored(QStringLiteral("Шрифт, которого нет 123")));
  prompter.QueueColor(0x00AA00);
  dialog.findChild<QPushButton*>(QStringLiteral("ColorButton1"))->click();
  stFont expected = Stored(QStringLiteral("Шрифт, которого нет 123"));
  expected.Color = 0x00AA00;
  EXPECT_EQ(dialog.Result(), expected);
  // A cancelled colour dialog keeps the colour chosen before.
  prompter.QueueColor(std::nullopt);
  dialog.findChild<QPushButton*>(QStringLiteral("ColorButton1"))->click();
  EXPECT_EQ(dialog.Result().Color, 0x00AA00u);
}

TEST(FontDialog, AnotherFaceOrSizeIsTakenWithTheColour) {
  test::ScriptedPrompter prompter;
  ScopedPrompter scope(&prompter);
  TFontDialog1 dialog(Stored(QStringLiteral("Liberation Sans")));
  prompter.QueueColor(0x123456);
  dialog.findChild<QPushButton*>(QStringLiteral("ColorButton1"))->click();
  QFont serif(QStringLiteral("Liberation Serif"));
  serif.setPointSize(20);
  serif.setBold(true);
  dialog.Chooser()->setCurrentFont(serif);
  const stFont f = dialog.Result();
  EXPECT_EQ(f.Name, QStringLiteral("Liberation Serif"));
  EXPECT_EQ(f.Size, 20);
  EXPECT_TRUE(f.Bold);
  EXPECT_EQ(f.Color, 0x123456u);
  EXPECT_EQ(f.Charset, 204);
}

}  // namespace
}  // namespace korvan
