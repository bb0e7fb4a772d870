// The measure panel (length, height, name, area, perimeter), its edits' context menu and the two
// commands that send to the estimate program, driven in the real window offscreen.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>

#include <functional>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

#include <gtest/gtest.h>

#include "app/KorvanForm.h"
#include "app/formula/FormulaGrid.h"
#include "common/CliRunner.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "common/WindowFixture.h"
#include "editing/EditingFixtures.h"
#include "model/SchemeFile.h"
#include "support/IniDocument.h"

namespace korvan {
namespace {

using test::Fig;
using test::Rect;

// Section of the exchange INI file that holds every key these tests write and read.
const QString kSection = QStringLiteral("Formula");

// Sets the name and both measures together. Width and height default to 0, so a figure given only
// a name starts with zero length and height.
stFigure Named(stFigure f, const QString& name, double width = 0, double height = 0) {
  f.Name = name;
  f.Width = width;
  f.Height = height;
  return f;
}

// Helpers for the measure-panel tests. Controls are looked up by object name, and the figure is
// selected through the real canvas tool rather than by calling into the form.
class MeasurePanelWindowTest : public test::WindowTest {
 protected:
  // Looks up a line edit by object name, such as the length, height or name edit.
  QLineEdit* Edit(const char* name) const { return Child<QLineEdit>(name); }
  // Reads the text of a label or panel caption.
  QString Caption(const char* name) const { return Child<QLabel>(name)->text(); }

  // With the selection tool, a double click on a figure selects it; a click on empty canvas
  // clears the selection.
  void ClickFigure(int x, int y) {
    Child<QToolButton>("NoneSpeedButton1")->click();
    // The coordinates are canvas coordinates. A point inside a figure's rectangle selects it;
    // (400, 400) lies outside every figure these tests create.
    DoubleClick(x, y);
  }
  // Sends Return straight to the edit. This is the commit path the name and measure edits respond
  // to.
  void Enter(QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Return); }
  // Reads the grid as the form reports it. The tests use column 1 for a row's formula text and
  // column 2 for its computed value.
  QString Cell(int row, int column) const { return form_->FormulaRowsFromGrid().value(row).value(column); }
  // True only when the edit's base colour is exactly pure red, the colour a refused name leaves in
  // the name edit.
  static bool Red(const QLineEdit* edit) { return edit->palette().color(QPalette::Base) == QColor(0xFF, 0, 0); }
};

// Checks the captions and the idle state of the panel when the scheme has no figures.
TEST_F(MeasurePanelWindowTest, PanelControlsAndTheirCaptions) {
  Start({});
  EXPECT_EQ(Caption("WFigureLabel1"), QStringLiteral("Длина"));
  EXPECT_EQ(Caption("HFigureLabel1"), QStringLiteral("Высота"));
  EXPECT_EQ(Caption("NameFiguraLabel"), QStringLiteral("Имя фигуры"));
  EXPECT_EQ(Caption("AreaLabel1"), QStringLiteral("Площадь"));
  EXPECT_EQ(Caption("PerimetrLabel1"), QStringLiteral("Периметр"));
  // Without a figure the panel is disabled and empty.
  for (const char* name : {"WFigureLabel1", "WFigureEdit1", "HFigureLabel1", "HFigureEdit1", "NameFiguraLabel",
                           "NameFiguraEdit1", "AreaLabel1", "PerimetrLabel1"})
    EXPECT_FALSE(Child(name)->isEnabled()) << name;
  // Before any selection the area panel's caption is the empty string.
  EXPECT_TRUE(Caption("AreaFigurePanel1").isEmpty());
  // The send commands exist only for an estimate program.
  EXPECT_FALSE(Child("AddFormulaInSmetaSpeedButton1")->isVisibleTo(form_.get()));
  EXPECT_FALSE(Child("AddValueInSmetaSpeedButton1")->isVisibleTo(form_.get()));
}

// Width 2.5 and height 4 give area 2.5*4 = 10.0 and perimeter 2*(2.5+4) = 13.0. Each number is
// shown with one decimal and a leading space.
TEST_F(MeasurePanelWindowTest, ClickingAFigureShowsItsMeasuresAndDeselectingEmptiesThem) {
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("Стена"), 2.5, 4)});
  ClickFigure(50, 40);
  // FindSelected gives the index of the selected figure, here the only one; it gives -1 once
  // nothing is selected.
  ASSERT_EQ(form_->FindSelected(), 0);
  EXPECT_EQ(Edit("WFigureEdit1")->text(), QStringLiteral("2.5"));
  EXPECT_EQ(Edit("HFigureEdit1")->text(), QStringLiteral("4.0"));
  EXPECT_EQ(Edit("NameFiguraEdit1")->text(), QStringLiteral("Стена"));
  EXPECT_EQ(Caption("AreaFigurePanel1"), QStringLiteral(" 10.0"));
  EXPECT_EQ(Caption("PerimetrFigurePanel1"), QStringLiteral(" 13.0"));
  EXPECT_TRUE(Edit("WFigureEdit1")->isEnabled());
  // Loading the panel changed no figure and took no step.
  EXPECT_DOUBLE_EQ(Figures()[0].Width, 2.5);
  // Filling the edits on selection must not count as an edit, so the undo list stays empty.
  EXPECT_TRUE(form_->Document().UndoList().empty());

  // A double click on empty canvas clears the selection, which empties and disables the edits and
  // blanks both result captions.
  ClickFigure(400, 400);
  EXPECT_EQ(form_->FindSelected(), -1);
  for (const char* name : {"WFigureEdit1", "HFigureEdit1", "NameFiguraEdit1"}) {
    EXPECT_TRUE(Edit(name)->text().isEmpty()) << name;
    EXPECT_FALSE(Edit(name)->isEnabled()) << name;
  }
  EXPECT_TRUE(Caption("AreaFigurePanel1").isEmpty());
  EXPECT_TRUE(Caption("PerimetrFigurePanel1").isEmpty());
  EXPECT_DOUBLE_EQ(Figures()[0].Width, 2.5);
}

// After select all, the panel shows the first figure: "А" with 2×3, area 6.0. Loading that
// figure's values into the edits must not write them into the other two figures.
TEST_F(MeasurePanelWindowTest, WithSeveralSelectedThePanelShowsTheFirstAndChangesNoFigure) {
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("А"), 2, 3), Named(Rect(200, 10, 300, 80), QStringLiteral("Б"), 5, 7),
         Named(Rect(400, 10, 500, 80), QStringLiteral("В"), 4.25, 9)});
  form_->SelectAllItem1Click();
  EXPECT_EQ(Edit("NameFiguraEdit1")->text(), QStringLiteral("А"));
  EXPECT_EQ(Edit("WFigureEdit1")->text(), QStringLiteral("2.0"));
  EXPECT_EQ(Caption("AreaFigurePanel1"), QStringLiteral(" 6.0"));
  EXPECT_DOUBLE_EQ(Figures()[0].Width, 2);
  EXPECT_DOUBLE_EQ(Figures()[1].Width, 5);
  EXPECT_DOUBLE_EQ(Figures()[2].Width, 4.25);
  EXPECT_DOUBLE_EQ(Figures()[2].Height, 9);
  EXPECT_TRUE(form_->Document().UndoList().empty());
}

// The comma is turned into a point as it is typed. Width 2.5 with the existing height 4 again
// gives area 10.0 and perimeter 13.0.
TEST_F(MeasurePanelWindowTest, ACommaTypedInTheLengthArrivesAsAPoint) {
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("Стена"), 0, 4)});
  ClickFigure(50, 40);
  TypeInto(Edit("WFigureEdit1"), QStringLiteral("2,5"));
  EXPECT_EQ(Edit("WFigureEdit1")->text(), QStringLiteral("2.5"));
  EXPECT_DOUBLE_EQ(Figures()[0].Width, 2.5);
  EXPECT_EQ(Caption("AreaFigurePanel1"), QStringLiteral(" 10.0"));
  EXPECT_EQ(Caption("PerimetrFigurePanel1"), QStringLiteral(" 13.0"));

  // The height the same way; text that is no number reads as far as it is one.
  TypeInto(Edit("HFigureEdit1"), QStringLiteral("3,x"));
  // "3,x" becomes "3.x" in the edit, and the height reads the leading number, 3.
  EXPECT_EQ(Edit("HFigureEdit1")->text(), QStringLiteral("3.x"));
  EXPECT_DOUBLE_EQ(Figures()[0].Height, 3);
  TypeInto(Edit("HFigureEdit1"), QStringLiteral("abc"));
  // Text with no leading number reads as 0. The area is then 0 and its caption keeps only the
  // leading space.
  EXPECT_DOUBLE_EQ(Figures()[0].Height, 0);
  EXPECT_TRUE(Caption("AreaFigurePanel1").trimmed().isEmpty());  // area 0 shows as nothing
  EXPECT_EQ(Caption("AreaFigurePanel1"), QStringLiteral(" "));
}

// Each edit that is entered and typed into adds one undo step, holding the figures as they were
// before the typing.
TEST_F(MeasurePanelWindowTest, EnteringAnEditIsOneUndoStepForWhatIsTypedThere) {
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("Стена"), 1, 1)});
  ClickFigure(50, 40);
  ASSERT_TRUE(form_->Document().UndoList().empty());
  TypeInto(Edit("WFigureEdit1"), QStringLiteral("7.25"));
  ASSERT_EQ(form_->Document().UndoList().size(), 1u);  // one step, not one per key
  // front() is the most recent step. After the first edit it holds the old width 1; after the
  // height edit it holds width 7.25.
  EXPECT_DOUBLE_EQ(form_->Document().UndoList().front().Figures[0].Width, 1);
  TypeInto(Edit("HFigureEdit1"), QStringLiteral("2"));
  ASSERT_EQ(form_->Document().UndoList().size(), 2u);
  EXPECT_DOUBLE_EQ(form_->Document().UndoList().front().Figures[0].Width, 7.25);

  // Undo brings back the height, then the length, and the panel shows them.
  form_->UndoSpeedButton1Click();
  EXPECT_DOUBLE_EQ(Figures()[0].Height, 1);
  EXPECT_DOUBLE_EQ(Figures()[0].Width, 7.25);
  form_->UndoSpeedButton1Click();
  EXPECT_DOUBLE_EQ(Figures()[0].Width, 1);
  EXPECT_EQ(Edit("WFigureEdit1")->text(), QStringLiteral("1.0"));
}

// Each case runs on a freshly started window. Afterwards both the undo list and the changed flag
// must be clear.
TEST_F(MeasurePanelWindowTest, SelectingAndEnteringAloneLeaveTheSchemeUnchanged) {
  // Each way of looking at the scheme without changing it; none may make closing ask.
  const std::pair<const char*, std::function<void()>> looks[] = {
      {"double click on a figure", [this] { ClickFigure(50, 40); }},
      {"select all", [this] { form_->SelectAllItem1Click(); }},
      {"the figure list",
       [this] {
         // Index 1 is the second figure, "Окно". The change handler is then called directly.
         auto* list = Child<QComboBox>("FigureComboBox1");
         list->setCurrentIndex(1);
         form_->FigureComboBox1Change();
       }},
      {"entering the length and height",
       [this] {
         ClickFigure(50, 40);
         // Focus moves from the length edit to the height edit with no typing in between.
         Edit("WFigureEdit1")->setFocus(Qt::TabFocusReason);
         Edit("HFigureEdit1")->setFocus(Qt::MouseFocusReason);
         // "1." reads as 1, equal to the current height, so no step and no change are recorded.
         TypeInto(Edit("HFigureEdit1"), QStringLiteral("1."));  // still the same height
       }},
      {"a formula cell", [this] { form_->FormulaTableWidget()->setCurrentCell(0, 1); }},
  };
  // Start is called inside the loop, so each case begins from the same two figures and two formula
  // rows.
  for (const auto& [what, look] : looks) {
    Start({Named(Rect(10, 10, 100, 80), QStringLiteral("Стена"), 1, 1), Named(Rect(200, 10, 300, 80), QStringLiteral("Окно"))},
          {{QStringLiteral("Ф"), QStringLiteral("Стена_Площадь"), QString()},
           {QStringLiteral("Г"), QStringLiteral("2"), QString()}});
    look();
    EXPECT_TRUE(form_->Document().UndoList().empty()) << what;
    EXPECT_FALSE(form_->Document().HasChanges()) << what;
  }
}

// Width 1 and height 2 give area 2, so Окраска = 2*2 = 4.0. After "3," the width is 3: area 6,
// Окраска 12.0 and Итог 12+1 = 13.0.
TEST_F(MeasurePanelWindowTest, EachKeyInTheLengthRecomputesTheFormulasAndKeepsTheTypedText) {
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("Стена"), 1, 2)},
        {{QStringLiteral("Окраска"), QStringLiteral("Стена_Площадь*2"), QString()},
         {QStringLiteral("Итог"), QStringLiteral("Окраска+1"), QString()}});
  EXPECT_EQ(Cell(0, 2), QStringLiteral("4.0"));
  ClickFigure(50, 40);
  // Row 0 is made current so that the formula panel below reports Окраска's value.
  form_->FormulaTableWidget()->setCurrentCell(0, 1);
  TypeInto(Edit("WFigureEdit1"), QStringLiteral("3,"));
  // "3." stays as typed while the redraw after the key shows the measures.
  EXPECT_EQ(Edit("WFigureEdit1")->text(), QStringLiteral("3."));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("12.0"));
  EXPECT_EQ(Cell(1, 2), QStringLiteral("13.0"));
  // The character is delivered as a key event with Key_unknown and only its text, so it reaches
  // the edit the way typed text does. The width becomes 3.5: area 7, Окраска 14.0 and Итог 15.0.
  for (QChar c : QStringLiteral("5")) QTest::sendKeyEvent(QTest::Click, Edit("WFigureEdit1"), Qt::Key_unknown, QString(c), {});
  EXPECT_EQ(Cell(0, 2), QStringLiteral("14.0"));
  EXPECT_EQ(Cell(1, 2), QStringLiteral("15.0"));
  EXPECT_TRUE(Child<QLabel>("FormulaPanel1")->text().endsWith(QStringLiteral("=14.0")))
      << Child<QLabel>("FormulaPanel1")->text().toStdString();
  // Recomputing on each key shows no message.
  EXPECT_EQ(prompter_.shown.size(), 0);
}

// Each way of leaving the name edit must commit the typed name, just as leaving a measure edit
// commits it. The formula that used "А_Площадь" is renamed, and its value 2*3 = 6.0 is kept.
TEST_F(MeasurePanelWindowTest, ATypedNameIsKeptWhenTheEditIsLeftAsTheMeasuresAre) {
  const std::pair<const char*, std::function<void(QLineEdit*)>> ways[] = {
      {"Tab", [](QLineEdit* name) { QTest::keyClick(name, Qt::Key_Tab); }},
      {"a click on another control", [this](QLineEdit*) { Edit("WFigureEdit1")->setFocus(Qt::MouseFocusReason); }},
      {"a click on another figure", [this](QLineEdit*) { ClickFigure(250, 40); }},
      {"Ctrl+S", [this](QLineEdit*) { form_->SaveShemaItem1Click(); }},
  };
  // Start inside the loop resets the scheme, grid and prompter for each way of leaving.
  for (const auto& [how, leave] : ways) {
    Start({Named(Rect(10, 10, 100, 80), QStringLiteral("А"), 2, 3), Named(Rect(200, 10, 300, 80), QStringLiteral("Б"))},
          {{QStringLiteral("Ф"), QStringLiteral("А_Площадь"), QString()}});
    ClickFigure(50, 40);
    QLineEdit* name = Edit("NameFiguraEdit1");
    name->setFocus(Qt::MouseFocusReason);
    // Selecting all first makes the typed text replace "А" rather than append to it.
    name->selectAll();
    TypeInto(name, QStringLiteral("Стена"));
    leave(name);
    // Lets queued focus and event handling run before the figure and grid are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Figures()[0].Name, QStringLiteral("Стена")) << how;
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Стена_Площадь")) << how;
    EXPECT_EQ(Cell(0, 2), QStringLiteral("6.0")) << how;
    EXPECT_EQ(prompter_.shown.size(), 0) << how;
  }

  // A name refused on leaving says why, as Enter does, and the figure keeps its name.
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("А")), Named(Rect(200, 10, 300, 80), QStringLiteral("Б"))});
  ClickFigure(50, 40);
  QLineEdit* name = Edit("NameFiguraEdit1");
  name->setFocus(Qt::MouseFocusReason);
  name->selectAll();
  TypeInto(name, QStringLiteral("Б"));
  QTest::keyClick(name, Qt::Key_Tab);
  QCoreApplication::processEvents();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Имя фигуры уже используется!"));
  EXPECT_EQ(Figures()[0].Name, QStringLiteral("А"));
  EXPECT_TRUE(Red(name));
  EXPECT_TRUE(form_->Document().UndoList().empty());
}

// The name edit drops a character the scheme file's code page cannot store and keeps the rest.
TEST_F(MeasurePanelWindowTest, TheNameEditAndTheFormulaCellsRefuseCharactersTheFileCannotHold) {
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("А"))}, {{QStringLiteral("Ф"), QStringLiteral("1"), QString()}});
  ClickFigure(50, 40);
  QLineEdit* name = Edit("NameFiguraEdit1");
  TypeInto(name, QStringLiteral("Стена\u2116\u2248"));  // "№" is in the code page, "≈" is not
  EXPECT_EQ(name->text(), QStringLiteral("Стена№"));
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(Figures()[0].Name, QStringLiteral("Стена№"));

  // The in-place editor exists only after ShowEditor is called, so it is checked for null before
  // use.
  auto* grid = form_->FormulaGridWidget();
  grid->setFocus();
  grid->setCurrentCell(0, 1);
  grid->ShowEditor();
  QLineEdit* cell = grid->InplaceEditor();
  ASSERT_NE(cell, nullptr);
  // Moves the cursor to the end without selecting, so typing appends to the existing "1".
  cell->end(false);
  Type(cell, QStringLiteral("\u00D72+1"));  // "×" is refused
  // "×" is dropped and "2+1" is appended, so "1" becomes "12+1".
  EXPECT_EQ(Cell(0, 1), QStringLiteral("12+1"));
  // The pasted text contains a refused character, so the paste is dropped as a whole and the "4"
  // does not arrive either.
  QApplication::clipboard()->setText(QStringLiteral("\u221A4"));
  cell->paste();
  EXPECT_EQ(Cell(0, 1), QStringLiteral("12+1"));
}

// The name is trimmed to "Стена" before use. Every "А_" reference in the formulas is renamed, and
// the value stays 6+2 = 8.0.
TEST_F(MeasurePanelWindowTest, EnterInTheNameEditRenamesInFiguresAndFormulas) {
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("А"), 2, 3), Named(Rect(200, 10, 300, 80), QStringLiteral("Б"))},
        {{QStringLiteral("Ф"), QStringLiteral("А_Площадь+А_Длина"), QString()}});
  ClickFigure(50, 40);
  QLineEdit* name = Edit("NameFiguraEdit1");
  name->setFocus(Qt::MouseFocusReason);
  name->setText(QStringLiteral("  Стена "));
  Enter(name);
  EXPECT_EQ(Figures()[0].Name, QStringLiteral("Стена"));
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Стена_Площадь+Стена_Длина"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("8.0"));
  EXPECT_FALSE(Red(name));
  // The rename is a single undo step, and it holds the old name "А".
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  EXPECT_EQ(form_->Document().UndoList().front().Figures[0].Name, QStringLiteral("А"));
  EXPECT_EQ(prompter_.shown.size(), 0);
  // The hints of the measure buttons and the figure list follow the new name.
  EXPECT_EQ(Child<QComboBox>("FigureComboBox1")->itemText(0), QStringLiteral("Стена"));
}

// Each refused name shows its own message under the "Korvan" caption, turns the edit red and keeps
// the typed text. It leaves the figure, the formulas and the undo list untouched.
TEST_F(MeasurePanelWindowTest, ARefusedNameTurnsTheEditRedAndChangesNothing) {
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("А"), 2, 3), Named(Rect(200, 10, 300, 80), QStringLiteral("Б"))},
        {{QStringLiteral("Ф"), QStringLiteral("А_Площадь"), QString()}});
  ClickFigure(50, 40);
  QLineEdit* name = Edit("NameFiguraEdit1");
  struct Case {
    QString typed;
    QString message;
  };
  // The cases, in order: the name of the other figure, a name of blanks only, and the name of an
  // existing formula row.
  const Case cases[] = {
      {QStringLiteral("Б"), QStringLiteral("Имя фигуры уже используется!")},
      {QStringLiteral("  "), QStringLiteral("Задайте имя фигуры!")},
      {QStringLiteral("Ф"), QStringLiteral("Имя фигуры уже используется в имени формулы!")},
  };
  for (const Case& c : cases) {
    // The prompter's record is cleared so that each case counts only its own message.
    prompter_.shown.clear();
    name->setFocus(Qt::MouseFocusReason);
    name->setText(c.typed);
    Enter(name);
    ASSERT_EQ(prompter_.shown.size(), 1) << c.typed.toStdString();
    EXPECT_EQ(prompter_.shown[0].text, c.message);
    EXPECT_EQ(prompter_.shown[0].caption, QStringLiteral("Korvan"));
    EXPECT_TRUE(Red(name));
    EXPECT_EQ(name->text(), c.typed);  // the typed text stays for the user to correct
    EXPECT_EQ(Figures()[0].Name, QStringLiteral("А"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("А_Площадь"));
    EXPECT_TRUE(form_->Document().UndoList().empty());
  }
  // Selecting the figure again shows its name in the window colour.
  ClickFigure(400, 400);
  ClickFigure(50, 40);
  EXPECT_FALSE(Red(name));
  EXPECT_EQ(name->text(), QStringLiteral("А"));
}

// Each item of the context menu works on the line edit that has focus. Its enabled state is worked
// out when the menu is about to pop up.
TEST_F(MeasurePanelWindowTest, TheEditMenuActsOnTheFocusedEdit) {
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("Стена"), 12.5, 1)});
  ClickFigure(50, 40);
  auto* menu = Child<QMenu>("EditPopupMenu1");
  QStringList captions;
  for (QAction* a : menu->actions()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Отменить"), QStringLiteral("Копировать"), QStringLiteral("Вставить"),
                                   QStringLiteral("Вырезать"), QStringLiteral("Удалить"), QStringLiteral("Выделить все")}));
  EXPECT_EQ(Child<QAction>("TextDeleteItem1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));

  QLineEdit* width = Edit("WFigureEdit1");
  width->setFocus(Qt::MouseFocusReason);
  width->deselect();
  // With no selection and an empty clipboard, Cut, Paste and Undo are disabled. Copy stays
  // enabled.
  QGuiApplication::clipboard()->clear();
  form_->EditPopupMenu1Popup();
  EXPECT_FALSE(Child<QAction>("TextCutItem1")->isEnabled());
  EXPECT_FALSE(Child<QAction>("TextPasteItem1")->isEnabled());
  EXPECT_FALSE(Child<QAction>("TextUndoItem1")->isEnabled());
  EXPECT_TRUE(Child<QAction>("TextCopyItem1")->isEnabled());

  // Selects the first two characters of "12.5", which are "12".
  width->setSelection(0, 2);  // "12"
  // Copying "12" fills the clipboard, so the next popup enables Paste; the selection enables Cut.
  form_->TextCopyItem1Click();
  form_->EditPopupMenu1Popup();
  EXPECT_TRUE(Child<QAction>("TextCutItem1")->isEnabled());
  EXPECT_TRUE(Child<QAction>("TextPasteItem1")->isEnabled());
  // Deleting "12" leaves ".5", which the figure reads as 0.5.
  form_->TextDeleteItem1Click();
  EXPECT_EQ(width->text(), QStringLiteral(".5"));
  EXPECT_DOUBLE_EQ(Figures()[0].Width, 0.5);
  form_->EditPopupMenu1Popup();
  EXPECT_TRUE(Child<QAction>("TextUndoItem1")->isEnabled());
  // The Undo item works on the edit's own text history, restoring "12.5".
  form_->TextUndoItem1Click();
  EXPECT_EQ(width->text(), QStringLiteral("12.5"));
  form_->TextSelectAllItem1Click();
  EXPECT_EQ(width->selectedText(), QStringLiteral("12.5"));
  // Cutting the whole text empties the edit, giving width 0. The clipboard now holds "12.5", so
  // Paste restores it and the width follows.
  form_->TextCutItem1Click();
  EXPECT_TRUE(width->text().isEmpty());
  EXPECT_DOUBLE_EQ(Figures()[0].Width, 0);
  form_->TextPasteItem1Click();
  EXPECT_EQ(width->text(), QStringLiteral("12.5"));
  EXPECT_DOUBLE_EQ(Figures()[0].Width, 12.5);

  // With the focus elsewhere the items do nothing.
  canvas_->setFocus();
  Child<QWidget>("PaintBoxFocusEdit1")->setFocus();
  form_->TextSelectAllItem1Click();
  form_->TextDeleteItem1Click();
  EXPECT_EQ(width->text(), QStringLiteral("12.5"));
}

// Shortcuts that also exist for the drawing act on the edit's text while the length edit has
// focus.
TEST_F(MeasurePanelWindowTest, EditingKeysInTheLengthEditActOnItsTextNotOnTheFigures) {
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("Стена"), 12.5, 1)});
  ClickFigure(50, 40);
  QLineEdit* width = Edit("WFigureEdit1");
  // The typing is committed as one figure undo step. That step is checked to be unchanged after
  // Ctrl+Z.
  TypeInto(width, QStringLiteral("34"));
  ASSERT_EQ(form_->Document().UndoList().size(), 1u);
  // Ctrl+Z undoes the typing in the edit; the figure history is left alone.
  QTest::keyClick(width, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(width->text(), QStringLiteral("12.5"));
  // The figure undo list keeps its one step and nothing moves to redo, so the document history was
  // not used.
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  EXPECT_TRUE(form_->Document().RedoList().empty());
  // Ctrl+Del deletes the selected text only, never the figure.
  width->setSelection(2, 2);  // ".5"
  QTest::keyClick(width, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(width->text(), QStringLiteral("12"));
  // With no selection and the cursor at the start, Ctrl+Del changes nothing. The single figure
  // survives with width 12.
  width->setCursorPosition(0);
  QTest::keyClick(width, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(width->text(), QStringLiteral("12"));
  ASSERT_EQ(Figures().size(), 1u);
  EXPECT_DOUBLE_EQ(Figures()[0].Width, 12);
  // Ctrl+A selects the edit's text, not every figure.
  QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(width->selectedText(), QStringLiteral("12"));
}

// ---- Sending to the estimate program ----

class SendToSmetaWindowTest : public MeasurePanelWindowTest {
 protected:
  // The estimate program's file: its formula and one reserved name.
  void WriteExchange() {
    exchange_ = folder_ + QStringLiteral("obmen.ini");
    WriteExchangeAt(exchange_);
  }
  // Writes the estimate side of the exchange: its formula "Окраска+1", one name entry "Смета_1"
  // and its kind. It is static so the command-line test can write the same file to a second path.
  static void WriteExchangeAt(const QString& path) {
    IniDocument doc;
    ASSERT_TRUE(doc.SetValue(kSection, QStringLiteral("FormulaNorma"), QStringLiteral("Окраска+1")));
    ASSERT_TRUE(doc.SetValue(kSection, QStringLiteral("FormulaCount"), QStringLiteral("1")));
    ASSERT_TRUE(doc.SetValue(kSection, QStringLiteral("FormulaVid_1"), QStringLiteral("0")));
    ASSERT_TRUE(doc.SetValue(kSection, QStringLiteral("FormulaName_1"), QStringLiteral("Смета_1")));
    ASSERT_TRUE(doc.SaveFile(path));
  }
  // The exchange file is written before Start, and the window is started with its path.
  void StartLinked(const FormulaGrid& rows) {
    WriteExchange();
    Start({Named(Rect(10, 10, 100, 80), QStringLiteral("Стена"), 3.2, 2.5)}, rows, exchange_);
    // After startup the exchange file is gone. Later checks for its existence therefore show
    // whether the window itself wrote it.
    ASSERT_FALSE(QFileInfo::exists(exchange_));
  }
  // Gives nullopt when the exchange file cannot be loaded, for instance when it was never written.
  // Otherwise it gives the key's value from the section.
  std::optional<QString> Exchanged(const char* key) const {
    IniDocument doc;
    if (!doc.LoadFile(exchange_)) return std::nullopt;
    return doc.Value(kSection, QString::fromLatin1(key));
  }
  // One row. With the figure's 3.2×2.5 = 8 area, its value is 16.0.
  const FormulaGrid kRows = {{QStringLiteral("Окраска"), QStringLiteral("Стена_Площадь*2"), QString()}};
  QString exchange_;
};

// With an exchange path both send commands are visible, and they become enabled once a formula
// cell is current.
TEST_F(SendToSmetaWindowTest, ButtonsAreShownAndEnabledForTheCurrentRow) {
  StartLinked(kRows);
  auto* formula = Child<QToolButton>("AddFormulaInSmetaSpeedButton1");
  auto* value = Child<QToolButton>("AddValueInSmetaSpeedButton1");
  EXPECT_TRUE(formula->isVisibleTo(form_.get()));
  EXPECT_TRUE(value->isVisibleTo(form_.get()));
  EXPECT_EQ(formula->toolTip(), QStringLiteral("Добавить формулу в смету"));
  EXPECT_EQ(value->toolTip(), QStringLiteral("Добавить значение в смету"));
  EXPECT_EQ(Child<QAction>("AddFormulaInSmetaItem1")->text(), QStringLiteral("Добавить формулу в смету"));
  EXPECT_EQ(Child<QAction>("AddValueInSmetatem1")->text(), QStringLiteral("Добавить значение в смету"));
  form_->FormulaTableWidget()->setCurrentCell(0, 1);
  // Command states are recomputed explicitly after the current cell is set, before the buttons are
  // checked.
  form_->UpdateCommandStates();
  EXPECT_TRUE(formula->isEnabled());
  EXPECT_TRUE(value->isEnabled());
}

// Raising the height to 5 gives area 3.2*5 = 16, so the formula becomes 32.0. Because the scheme
// is changed, sending asks to save first.
TEST_F(SendToSmetaWindowTest, SendingAFormulaSavesOnYesWritesTheFileAndCloses) {
  StartLinked(kRows);
  EXPECT_EQ(Cell(0, 2), QStringLiteral("16.0"));
  ClickFigure(50, 40);
  TypeInto(Edit("HFigureEdit1"), QStringLiteral("5"));  // a change: the scheme must be saved first
  ASSERT_EQ(Cell(0, 2), QStringLiteral("32.0"));
  form_->FormulaTableWidget()->setCurrentCell(0, 1);
  form_->UpdateCommandStates();
  // The answer is queued before the click, since the scripted prompter answers the question in
  // order.
  prompter_.QueueAnswer(Answer::Yes);
  Child<QToolButton>("AddFormulaInSmetaSpeedButton1")->click();

  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].kind, test::ScriptedPrompter::Shown::Question);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Сохранить схему?"));
  // After Yes the scheme is saved, the exchange file is written and the window closes.
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(Exchanged("FormulaStr"), std::optional<QString>(QStringLiteral("Стена_Площадь*2")));
  EXPECT_EQ(Exchanged("FormulaCount"), std::optional<QString>(QStringLiteral("1")));
  EXPECT_EQ(Exchanged("FormulaShemaName_1"), std::optional<QString>(QStringLiteral("Схема.kvn")));
  EXPECT_EQ(Exchanged("FormulaName_1"), std::optional<QString>(QStringLiteral("Стена_Площадь")));
  // The name entry carries the area's own value, 3.2*5 = 16.0, not the row's value of 32.0.
  EXPECT_EQ(Exchanged("FormulaValue_1"), std::optional<QString>(QStringLiteral("16.0")));
  // The scheme was saved with the new height.
  stScena saved;
  FormulaGrid rows;
  EditorState state;
  // Reloading the saved scheme from disk confirms the height 5 was written.
  ASSERT_TRUE(LoadShemaFile(folder_ + QStringLiteral("Схема.kvn"), saved, rows, state));
  ASSERT_EQ(saved.Figures.size(), 1u);
  EXPECT_DOUBLE_EQ(saved.Figures[0].Height, 5);
}

// Sending a value writes the computed number as the formula text and no name entries, so the count
// is 0.
TEST_F(SendToSmetaWindowTest, SendingTheValueOfAnUnchangedSchemeAsksNothing) {
  StartLinked(kRows);
  form_->FormulaTableWidget()->setCurrentCell(0, 2);
  // Selecting a cell records an undo step for what may be typed there; nothing was.
  form_->Document().MarkSaved();
  form_->AddValueInSmetatem1Click();
  EXPECT_EQ(prompter_.shown.size(), 0);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(Exchanged("FormulaStr"), std::optional<QString>(QStringLiteral("16.0")));
  EXPECT_EQ(Exchanged("FormulaCount"), std::optional<QString>(QStringLiteral("0")));
}

// For each case the window sends a row. The command line is then run on the saved scheme and the
// same starting exchange file, and the two written files must match byte for byte.
TEST_F(SendToSmetaWindowTest, TheCommandLineWritesTheVeryFileTheWindowWrites) {
  // Окраска uses Сумма below it: the sum goes into the sent text in parentheses.
  const FormulaGrid rows = {{QStringLiteral("Окраска"), QStringLiteral("Сумма*2"), QString()},
                            {QStringLiteral("Сумма"), QStringLiteral("Стена_Длина+Стена_Высота"), QString()}};
  struct Case {
    int row;
    bool value;
    QStringList args;  // ROW and options of korvan-cli exchange
    const char* sent;
  };
  // Сумма = 3.2+2.5 = 5.7, so the value of Окраска is 5.7*2 = 11.4. In the value case the row is
  // passed to the command line as "1" instead of by name.
  const Case cases[] = {{0, false, {"Окраска"}, "(Стена_Длина+Стена_Высота)*2"},
                        {0, true, {"1", "--value"}, "11.4"},
                        {1, false, {"Сумма"}, "Стена_Длина+Стена_Высота"}};
  for (const Case& c : cases) {
    StartLinked(rows);
    form_->FormulaTableWidget()->setCurrentCell(c.row, c.value ? 2 : 1);
    // Selecting a cell records a step, so the document is marked saved. Otherwise the send would
    // first ask to save.
    form_->Document().MarkSaved();
    if (c.value)
      form_->AddValueInSmetatem1Click();
    else
      form_->AddFormulaInSmetaItem1Click();
    ASSERT_FALSE(form_->isVisible());
    EXPECT_EQ(Exchanged("FormulaStr"), std::optional<QString>(QString::fromUtf8(c.sent)));

    // The command line, started with the estimate program's same file.
    const QString out = folder_ + QStringLiteral("cli.ini");
    WriteExchangeAt(out);
    // The arguments are the scheme saved by the window, the row, the output file, and any options
    // after them.
    const test::CliRun r =
        test::Cli(QStringList{QStringLiteral("exchange"), folder_ + QStringLiteral("Схема.kvn"), c.args[0], out} +
                  c.args.mid(1));
    ASSERT_EQ(r.code, 0) << c.sent << ": " << r.err.toStdString();
    const QByteArray window = test::ReadBytes(exchange_);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(test::ReadBytes(out), window) << c.sent;
    EXPECT_TRUE(prompter_.shown.isEmpty());
  }
}

// Each answer is tried after PushUndo marks the document changed, so the save question is asked
// every time. No and Cancel both leave the window open and no exchange file behind.
TEST_F(SendToSmetaWindowTest, AnswersOtherThanYesKeepTheWindowOpenWithoutAFile) {
  StartLinked(kRows);
  form_->FormulaTableWidget()->setCurrentCell(0, 1);
  for (Answer a : {Answer::No, Answer::Cancel}) {
    form_->PushUndo();
    prompter_.shown.clear();
    prompter_.QueueAnswer(a);
    form_->AddFormulaInSmetaItem1Click();
    ASSERT_EQ(prompter_.shown.size(), 1);
    EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Сохранить схему?"));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_FALSE(QFileInfo::exists(exchange_));
  }
}

TEST_F(SendToSmetaWindowTest, ANameUsedInAnotherSchemeIsRefusedWithItsMessage) {
  // Another scheme in the same folder already has a figure named "Стена". A formula using that
  // name is refused with a warning, and nothing is written.
  WriteScheme(QStringLiteral("Яма.kvn"), {Named(Rect(0, 0, 10, 10), QStringLiteral("Стена"))});
  StartLinked(kRows);
  form_->FormulaTableWidget()->setCurrentCell(0, 1);
  form_->AddFormulaInSmetaItem1Click();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].kind, test::ScriptedPrompter::Shown::Warning);
  EXPECT_EQ(prompter_.shown[0].text,
            QStringLiteral("Параметр \"Стена\" используется в имени фигуры схемы \"Яма.kvn\"! "
                           "Измените наименование параметра."));
  EXPECT_TRUE(form_->isVisible());
  EXPECT_FALSE(QFileInfo::exists(exchange_));
}

// Saving alone writes the exchange file. Окраска's formula takes its place in the estimate's
// "Окраска+1", and the window stays open.
TEST_F(SendToSmetaWindowTest, EverySaveWritesTheExchangeFileWithTheEstimatesFormula) {
  StartLinked(kRows);
  form_->SaveShemaItem1Click();
  EXPECT_EQ(Exchanged("FormulaStr"), std::optional<QString>(QStringLiteral("Стена_Площадь*2+1")));
  EXPECT_EQ(Exchanged("FormulaName_1"), std::optional<QString>(QStringLiteral("Стена_Площадь")));
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(SendToSmetaWindowTest, AnExchangeFileThatCannotBeWrittenIsToldAndTheWindowStays) {
  // The folder in this path does not exist, so writing the exchange file fails.
  const QString unwritable = folder_ + QStringLiteral("нет такой папки/obmen.ini");
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("Стена"), 3.2, 2.5)}, kRows, unwritable);
  form_->FormulaTableWidget()->setCurrentCell(0, 1);
  // Selecting a cell records an undo step for what may be typed there; nothing was.
  form_->Document().MarkSaved();
  form_->AddFormulaInSmetaItem1Click();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].kind, test::ScriptedPrompter::Shown::Warning);
  // The warning ends with the path it could not write.
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Не удалось записать файл обмена: ") + unwritable);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(SendToSmetaWindowTest, WithoutAnExchangePathNothingIsSent) {
  // Started with no exchange path: sending shows no message, and the send item is hidden.
  Start({Named(Rect(10, 10, 100, 80), QStringLiteral("Стена"), 3.2, 2.5)}, kRows);
  form_->FormulaTableWidget()->setCurrentCell(0, 1);
  form_->AddFormulaInSmetaItem1Click();
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(prompter_.shown.size(), 0);
  EXPECT_FALSE(Child<QAction>("AddFormulaInSmetaItem1")->isVisible());
}

}  // namespace
}  // namespace korvan
