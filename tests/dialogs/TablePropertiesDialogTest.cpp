/*
 * Drives the table properties dialog through Preset, which loads a TableSettings together with a
 * flag that decides whether the column and row counts can be edited. Ok fills Result and the
 * public fields. The colour buttons ask the prompter and pass the current colour to it as decimal
 * text. The font button calls the ChooseFont hook and takes its answer at once.
 * RunTablePropertiesDialog runs the dialog modally and writes into the caller's settings only on
 * accept. Counts are typed key by key, so the spin boxes' own input checks shape the values.
 */
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "dialogs/TablePropertiesDialog.h"

namespace korvan {
namespace {

// Every field the dialog shows gets a non-default value, so the Ok round trip in the first test
// would catch any field that is not carried through.
TableSettings Preset() {
  TableSettings s;
  s.ColumnCount = 2;
  s.RowCount = 5;
  s.CellBackgroundColor = 0x00FF00;
  s.CellBorderColor = 0x0000FF;
  s.CellBorderWidth = 3;
  s.CellFont.Name = QStringLiteral("Arial");
  s.CellFont.Size = 14;
  return s;
}

template <typename T>
T* Child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// Replaces the text of a spin box by typing, as a user would.
void Type(QSpinBox* edit, const QString& text) {
  // Focus and select all, so Delete clears the whole text before the new keys arrive.
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

TEST(TablePropertiesDialog, ShowsTheCaptionsAndThePreset) {
  TTablePropertiesDialog1 dialog;
  // Passing true makes the column and row counts editable.
  dialog.Preset(Preset(), true);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Свойства таблицы"));
  QStringList groups;
  for (QGroupBox* g : dialog.findChildren<QGroupBox*>()) groups << g->title();
  EXPECT_EQ(groups, (QStringList{QStringLiteral("Параметры таблицы"), QStringLiteral("Параметры ячеек")}));
  QStringList labels;
  for (QLabel* l : dialog.findChildren<QLabel*>()) labels << l->text();
  for (const char* text : {"Число столбцов:", "Число строк:", "Цвет фона:", "Цвет рамки:", "Толщина рамки:"})
    EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
  EXPECT_EQ(Child<QPushButton>(dialog, "OkButton1")->text(), QStringLiteral("Принять"));
  EXPECT_EQ(Child<QPushButton>(dialog, "CancelButton1")->text(), QStringLiteral("Отменить"));
  EXPECT_EQ(Child<QPushButton>(dialog, "HelpButton1")->text(), QStringLiteral("Справка"));
  EXPECT_EQ(Child<QPushButton>(dialog, "FontSpeedButton1")->text(), QStringLiteral("Шрифт >>"));
  EXPECT_EQ(Child<QToolButton>(dialog, "BorderColorSpeedButton1")->toolTip(), QStringLiteral("Выбор цвета"));
  EXPECT_EQ(Child<QSpinBox>(dialog, "ColumnCountEdit1")->value(), 2);
  EXPECT_EQ(Child<QSpinBox>(dialog, "RowCountEdit1")->value(), 5);
  EXPECT_EQ(Child<QSpinBox>(dialog, "BorderWidthEdit1")->value(), 3);
  // 0x00FF00 is expected to show as (0,255,0) and 0x0000FF as (255,0,0), so the low byte is taken
  // as red.
  EXPECT_EQ(Child<QFrame>(dialog, "BackgroundColorPanel1")->palette().color(QPalette::Window), QColor(0, 255, 0));
  EXPECT_EQ(Child<QFrame>(dialog, "BorderColorPanel1")->palette().color(QPalette::Window), QColor(255, 0, 0));

  // Ok with no changes must give back exactly Preset().
  QTest::mouseClick(Child<QPushButton>(dialog, "OkButton1"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Result(), Preset());
}

TEST(TablePropertiesDialog, TypedCountsStayWholeNumbersFromOneToAHundred) {
  struct Case {
    const char* typed;
    int want;
  };
  // "500" is expected to give 50, because the third digit would go past 100. "-3" loses its minus
  // and "2.5" loses its dot. "0", "abc" and "" fall back to the minimum of 1.
  for (const Case& c : {Case{"7", 7}, Case{"100", 100}, Case{"500", 50}, Case{"0", 1}, Case{"abc", 1},
                        Case{"-3", 3}, Case{"2.5", 25}, Case{"", 1}}) {
    SCOPED_TRACE(c.typed);
    TTablePropertiesDialog1 dialog;
    dialog.Preset(Preset(), true);
    dialog.show();
    // The same text goes into all three boxes; border width is checked only for its range.
    for (const char* name : {"ColumnCountEdit1", "RowCountEdit1", "BorderWidthEdit1"})
      Type(Child<QSpinBox>(dialog, name), QString::fromLatin1(c.typed));
    QTest::mouseClick(Child<QPushButton>(dialog, "OkButton1"), Qt::LeftButton);
    for (int v : {dialog.ColumnCount, dialog.RowCount, dialog.CellBorderWidth}) {
      EXPECT_GE(v, 1);
      EXPECT_LE(v, 100);
    }
    EXPECT_EQ(dialog.ColumnCount, c.want);
    EXPECT_EQ(dialog.RowCount, c.want);
  }
}

TEST(TablePropertiesDialog, ColourAndFontButtonsTakeWhatIsChosen) {
  test::ScriptedPrompter prompter;
  ScopedPrompter scope(&prompter);
  TTablePropertiesDialog1 dialog;
  dialog.Preset(Preset(), true);
  prompter.QueueColor(0x112233);
  // The replies are used in click order: background gets 0x112233, and the border prompt is
  // cancelled.
  prompter.QueueColor(std::nullopt);  // the user cancels the second colour dialog
  QTest::mouseClick(Child<QToolButton>(dialog, "BackgroundColorSpeedButton1"), Qt::LeftButton);
  QTest::mouseClick(Child<QToolButton>(dialog, "BorderColorSpeedButton1"), Qt::LeftButton);
  QStringList offered;
  for (const auto& shown : prompter.shown) {
    EXPECT_EQ(shown.kind, test::ScriptedPrompter::Shown::Color);
    offered << shown.text;
  }
  // Each colour prompt was offered the current colour as decimal text, background first.
  EXPECT_EQ(offered, (QStringList{QString::number(0x00FF00), QString::number(0x0000FF)}));

  stFont chosen = Preset().CellFont;
  chosen.Name = QStringLiteral("Liberation Serif");
  chosen.Bold = true;
  // The hook takes the place of the font dialog and checks that it receives the current cell font.
  dialog.ChooseFont = [&](const stFont& current) -> std::optional<stFont> {
    EXPECT_EQ(current, Preset().CellFont);
    return chosen;
  };
  QTest::mouseClick(Child<QPushButton>(dialog, "FontSpeedButton1"), Qt::LeftButton);
  EXPECT_EQ(dialog.CellFont, chosen);  // taken at once

  QTest::mouseClick(Child<QPushButton>(dialog, "OkButton1"), Qt::LeftButton);
  EXPECT_EQ(dialog.CellBackgroundColor, 0x112233u);
  // The cancelled second prompt leaves the border colour at its preset value.
  EXPECT_EQ(dialog.CellBorderColor, 0x0000FFu);
  EXPECT_EQ(dialog.CellFont, chosen);
}

TEST(TablePropertiesDialog, CountsCanBeShownWithoutBeingChangeable) {
  TTablePropertiesDialog1 dialog;
  // Passing false shows the counts without letting them change, while border width stays editable.
  dialog.Preset(Preset(), false);
  EXPECT_FALSE(Child<QSpinBox>(dialog, "ColumnCountEdit1")->isEnabled());
  EXPECT_FALSE(Child<QSpinBox>(dialog, "RowCountEdit1")->isEnabled());
  EXPECT_TRUE(Child<QSpinBox>(dialog, "BorderWidthEdit1")->isEnabled());
  for (QLabel* l : dialog.findChildren<QLabel*>()) {
    if (l->text() == QStringLiteral("Число строк:")) {
      // The label for the row count is disabled along with its box.
      EXPECT_FALSE(l->isEnabled());
    }
  }
}

TEST(TablePropertiesDialog, EscAndCancelRejectF1KeepsItOpen) {
  {
    // No Preset is given; the keys alone must decide the result.
    TTablePropertiesDialog1 dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F1);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  {
    TTablePropertiesDialog1 dialog;
    dialog.show();
    QTest::mouseClick(Child<QPushButton>(dialog, "CancelButton1"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
}

// The modal run the window's prompter uses: accepted, the settings come back; cancelled, they stay.
TEST(TablePropertiesDialog, ModalRunReturnsTheResult) {
  // The zero-delay timer fires once the modal loop of RunTablePropertiesDialog is running. It
  // finds the active modal widget, types into the column count when text is given, and clicks the
  // named button. A failed ASSERT inside it returns only from the lambda.
  auto answer = [](const char* button, const QString& columns) {
    QTimer::singleShot(0, [=] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      if (!columns.isEmpty()) Type(modal->findChild<QSpinBox*>(QStringLiteral("ColumnCountEdit1")), columns);
      QTest::mouseClick(modal->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    });
  };
  TableSettings s = Preset();
  answer("OkButton1", QStringLiteral("9"));
  ASSERT_TRUE(RunTablePropertiesDialog(nullptr, s, true));
  // Accepting writes back the typed 9 and keeps the other preset fields, such as 5 rows.
  EXPECT_EQ(s.ColumnCount, 9);
  EXPECT_EQ(s.RowCount, 5);

  answer("CancelButton1", QStringLiteral("4"));
  // After Cancel, s keeps 9 columns even though 4 was typed.
  EXPECT_FALSE(RunTablePropertiesDialog(nullptr, s, true));
  EXPECT_EQ(s.ColumnCount, 9);
}

}  // namespace
}  // namespace korvan
