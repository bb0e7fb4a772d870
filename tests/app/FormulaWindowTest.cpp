// The formula table in the real window, offscreen: typing in its cells, names that are refused,
// the measure commands, the grid's menu and its buttons.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include "app/formula/FormulaGrid.h"
#include "app/KorvanForm.h"
#include "common/QtPrinters.h"
#include "common/NamedFigures.h"
#include "common/ScriptedPrompter.h"
#include "common/WindowFixture.h"
#include "model/SchemeFile.h"

namespace korvan {
namespace {

using test::NamedRect;
using Shown = test::ScriptedPrompter::Shown;

QStringList Row(const QString& name, const QString& formula, const QString& value = QString()) {
  return {name, formula, value};
}

class FormulaWindowTest : public test::WindowTest {
 protected:
  // Opens "А.kvn" (the first scheme of the folder) with the given figures and rows; linked starts
  // the window as the estimate program does.
  void Start(const std::vector<stFigure>& figures, const FormulaGrid& rows, bool linked = false) {
    WriteScheme(QStringLiteral("А.kvn"), figures, rows);
    ASSERT_NO_FATAL_FAILURE(Open(linked ? folder_ + QStringLiteral("exchange.ini") : QString()));
    grid_ = form_->FormulaGridWidget();
    ASSERT_NE(grid_, nullptr);
    form_->Document().MarkSaved();
  }

  // Makes (row, column) current with the grid focused and returns its open editor.
  QLineEdit* EditCell(int row, int column) {
    grid_->setFocus();
    grid_->setCurrentCell(row, column);
    grid_->ShowEditor();
    QLineEdit* editor = grid_->InplaceEditor();
    EXPECT_NE(editor, nullptr);
    if (editor) editor->setFocus();
    return editor;
  }

  QString Cell(int row, int column) const { return grid_->CellText(row, column); }
  // A cell's text set in the open scheme without an undo step; the grid shows it.
  void SetCell(int row, int column, const QString& text) {
    form_->Document().Change(SchemeChange::Rows,
                             [&](stScena&, FormulaGrid& rows) { RowCells(rows, row)[column] = text; });
  }
  QString Status() const { return form_->findChild<QLabel*>(QStringLiteral("FormulaPanel1"))->text(); }
  QAction* Item(const char* name) const {
    // Found among the menu's own items, also those other parts of the window own.
    QAction* found = nullptr;
    for (QAction* a : form_->FormulaPopupMenu()->actions())
      if (a->objectName() == QLatin1String(name)) found = a;
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QMenu* Submenu(const char* name) const {
    auto* m = form_->FormulaPopupMenu()->findChild<QMenu*>(QString::fromLatin1(name));
    EXPECT_NE(m, nullptr) << name;
    return m;
  }
  QStringList Warnings() const {
    QStringList out;
    for (const auto& s : prompter_.shown)
      if (s.kind == test::ScriptedPrompter::Shown::Warning) out << s.text;
    return out;
  }

  // The colour in the middle of a name cell as the grid paints it.
  QColor NameCellColour(int row) {
    grid_->scrollToItem(grid_->item(row, 0));
    grid_->viewport()->repaint();
    const QImage image = grid_->viewport()->grab().toImage();
    const QRect r = grid_->visualRect(grid_->model()->index(row, 0));
    return image.pixelColor(r.left() + r.width() - 4, r.center().y());
  }

  FormulaStringGrid* grid_ = nullptr;
};

TEST_F(FormulaWindowTest, GridLayoutHeadersAndTheFormulaColumnFollowingThePanel) {
  Start({}, {Row(QStringLiteral("A"), QStringLiteral("1+1"))});
  EXPECT_EQ(grid_->columnCount(), 3);
  EXPECT_EQ(grid_->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Имя формулы"));
  EXPECT_EQ(grid_->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Формула"));
  EXPECT_EQ(grid_->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Значение"));
  EXPECT_EQ(grid_->columnWidth(0), 103);
  EXPECT_EQ(grid_->columnWidth(2), 74);
  EXPECT_EQ(grid_->rowHeight(0), 18);
  EXPECT_TRUE(grid_->horizontalHeader()->defaultAlignment() & Qt::AlignHCenter);
  QWidget* panel = grid_->parentWidget();
  panel->resize(900, panel->height());
  EXPECT_EQ(grid_->columnWidth(1), 900 - 103 - 74 - 25);
  panel->resize(1200, panel->height());
  EXPECT_EQ(grid_->columnWidth(1), 1200 - 103 - 74 - 25);
  // The value of the loaded row and the status line of the current row.
  EXPECT_EQ(Cell(0, 2), QStringLiteral("2.0"));
  EXPECT_EQ(Status(), QStringLiteral(" Расчетная формула: 1+1=2.0"));
}

TEST_F(FormulaWindowTest, TypingAFormulaRecomputesEveryValueOnEachKeystroke) {
  Start({NamedRect(QStringLiteral("Стена"), 2, 3, 10)},
        {Row(QStringLiteral("S"), QString()), Row(QStringLiteral("T"), QStringLiteral("S+1"))});
  EXPECT_EQ(Cell(1, 2), QStringLiteral("1.0"));
  QLineEdit* editor = EditCell(0, 1);
  ASSERT_NE(editor, nullptr);
  Type(editor, QStringLiteral("Стена_Площадь*2"));
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Стена_Площадь*2"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("12.0"));
  EXPECT_EQ(Cell(1, 2), QStringLiteral("13.0"));  // the row below sees the new value in the same pass
  EXPECT_EQ(Status(), QStringLiteral(" Расчетная формула: 6.0*2=12.0"));
  EXPECT_TRUE(form_->Document().State().Modified);
  // A half-typed formula is worth nothing, without a message.
  Type(editor, QStringLiteral("*"));
  EXPECT_EQ(Cell(0, 2), QString());
  QTest::keyClick(editor, Qt::Key_Backspace);
  EXPECT_EQ(Cell(0, 2), QStringLiteral("12.0"));
  EXPECT_EQ(editor->cursorPosition(), editor->text().size());  // the caret stays where typing left it
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

TEST_F(FormulaWindowTest, TypingFollowsRowsBelowAndEnterTellsOfACycle) {
  Start({NamedRect(QStringLiteral("Стена"), 2, 3, 10)},
        {Row(QStringLiteral("F1"), QString()), Row(QStringLiteral("F2"), QStringLiteral("Стена_Площадь+1"))});
  QLineEdit* editor = EditCell(0, 1);
  ASSERT_NE(editor, nullptr);
  Type(editor, QStringLiteral("F2*2"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("14.0"));  // the row below, not its value of a pass before
  EXPECT_EQ(Status(), QStringLiteral(" Расчетная формула: 7.0*2=14.0"));
  QTest::keyClick(editor, Qt::Key_Return);
  editor = EditCell(1, 1);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  Type(editor, QStringLiteral("F1+1"));
  EXPECT_EQ(Cell(0, 2), QString());
  EXPECT_EQ(Cell(1, 2), QString());
  EXPECT_TRUE(prompter_.shown.isEmpty());  // typing shows nothing
  QTest::keyClick(editor, Qt::Key_Return);
  ASSERT_EQ(Warnings(), QStringList{QStringLiteral("Формулы ссылаются друг на друга по кругу: F1, F2")});
  EXPECT_EQ(prompter_.shown[0].caption, QStringLiteral("Формула"));
  EXPECT_EQ(Cell(1, 2), QString());
}

TEST_F(FormulaWindowTest, RefusedNamesArePaintedRedWithoutAMessage) {
  // Another scheme of the folder uses the name "Чужая"; the window runs for the estimate program.
  WriteScheme(QStringLiteral("Б.kvn"), {NamedRect(QStringLiteral("Чужая"), 1, 1, 10)}, {});
  Start({NamedRect(QStringLiteral("Стена"), 2, 3, 10)},
        {Row(QStringLiteral("Хорошая"), QStringLiteral("1")), Row(QStringLiteral("Чужая"), QStringLiteral("2")),
         Row(QStringLiteral("Стена"), QStringLiteral("3")), Row(QStringLiteral("Хорошая"), QStringLiteral("4"))},
        true);
  grid_->setCurrentCell(0, 1);
  grid_->viewport()->repaint();
  const QColor red(255, 0, 0);
  EXPECT_EQ(NameCellColour(1), red);  // used in another scheme
  EXPECT_EQ(NameCellColour(2), red);  // a figure's name
  EXPECT_EQ(NameCellColour(3), red);  // the same as row 0
  EXPECT_EQ(NameCellColour(0), red);  // and row 0 the same as row 3
  EXPECT_TRUE(prompter_.shown.isEmpty());
  // Once the duplicate is renamed the first row is painted as any cell.
  SetCell(3, 0, QStringLiteral("Другая"));
  grid_->viewport()->repaint();
  EXPECT_NE(NameCellColour(0), red);
  EXPECT_NE(NameCellColour(3), red);
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

TEST_F(FormulaWindowTest, EnterAcceptsANameRenamingItInTheFormulasOrRefusesIt) {
  Start({}, {Row(QStringLiteral("A"), QStringLiteral("2")), Row(QStringLiteral("C"), QStringLiteral("A+A*2+AB"))});
  QLineEdit* editor = EditCell(0, 0);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  Type(editor, QStringLiteral("C"));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(Warnings(), QStringList{QStringLiteral("Имя формулы уже используется!")});
  EXPECT_TRUE(grid_->EditorShown());  // the refused name stays in the open editor
  EXPECT_EQ(Cell(0, 0), QStringLiteral("C"));
  ASSERT_EQ(grid_->InplaceEditor(), editor);
  QTest::keyClick(editor, Qt::Key_Backspace);
  Type(editor, QStringLiteral("B"));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(Warnings().size(), 1);
  EXPECT_FALSE(grid_->EditorShown());
  EXPECT_EQ(Cell(0, 0), QStringLiteral("B"));
  EXPECT_EQ(Cell(1, 1), QStringLiteral("B+B*2+AB"));
  // Enter again shows the editor.
  QTest::keyClick(grid_, Qt::Key_Return);
  EXPECT_TRUE(grid_->EditorShown());
}

TEST_F(FormulaWindowTest, LeavingTheGridChecksTheNameWithItsMessage) {
  Start({NamedRect(QStringLiteral("Стена"), 2, 3, 10)}, {Row(QStringLiteral("A"), QStringLiteral("1"))});
  QLineEdit* editor = EditCell(0, 0);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  Type(editor, QStringLiteral("Стена"));
  form_->findChild<QWidget*>(QStringLiteral("FigureComboBox1"))->setFocus();
  EXPECT_EQ(Warnings(), QStringList{QStringLiteral("Имя формулы уже используется в имени фигуры!")});
  EXPECT_EQ(Cell(0, 0), QStringLiteral("Стена"));
}

TEST_F(FormulaWindowTest, MeasureKeysInsertAtTheCaretOfTheFormulaEditor) {
  Start({NamedRect(QStringLiteral("Стена"), 2, 3, 10)}, {Row(QStringLiteral("A"), QStringLiteral("*2"))});
  Select(0);
  QLineEdit* editor = EditCell(0, 1);
  ASSERT_NE(editor, nullptr);
  editor->setCursorPosition(0);
  QTest::keyClick(editor, Qt::Key_F3);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Стена_Длина*Стена_Высота*2"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("12.0"));
  ASSERT_NE(grid_->InplaceEditor(), nullptr);
  EXPECT_EQ(grid_->InplaceEditor()->cursorPosition(), QStringLiteral("Стена_Длина*Стена_Высота").size());
  const std::size_t undo = form_->Document().UndoList().size();
  EXPECT_GE(undo, 1u);

  // Ctrl+F3 inserts the area's name; the caret is now after the text just inserted.
  Type(grid_->InplaceEditor(), QStringLiteral("+"));
  QTest::keyClick(grid_->InplaceEditor(), Qt::Key_F3, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Стена_Длина*Стена_Высота+Стена_Площадь*2"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("18.0"));

  // F4 and Ctrl+F4 while the grid has the focus; F5 and F6 from anywhere in the window, appending
  // when the formula cell's editor opens afresh.
  grid_->InplaceEditor()->setText(QString());
  SetCell(0, 1, QString());
  grid_->InplaceEditor()->setCursorPosition(0);
  QTest::keyClick(grid_->InplaceEditor(), Qt::Key_F4);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("2.*(Стена_Длина+Стена_Высота)"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("10.0"));
  QTest::keyClick(grid_->InplaceEditor(), Qt::Key_F4, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("2.*(Стена_Длина+Стена_Высота)Стена_Периметр"));
  // Inserting evaluates with messages: this text is no formula.
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].caption, QStringLiteral("Формула"));
  prompter_.shown.clear();
  // The editor had its caret at the end when the focus left it; the formula changed meanwhile, so
  // the measure goes at the end of the new text.
  QWidget* combo = form_->findChild<QWidget*>(QStringLiteral("FigureComboBox1"));
  combo->setFocus();
  SetCell(0, 1, QStringLiteral("1+"));
  QTest::keyClick(combo, Qt::Key_F5);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("1+Стена_Длина"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("3.0"));
  Type(grid_->InplaceEditor(), QStringLiteral("+"));
  QTest::keyClick(grid_->InplaceEditor(), Qt::Key_F6);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("1+Стена_Длина+Стена_Высота"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("6.0"));
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

TEST_F(FormulaWindowTest, MeasureKeysInsertWhereTheUserLeftTheCaretAlsoAfterPickingAFigure) {
  Start({NamedRect(QStringLiteral("Стена"), 2, 3, 10), NamedRect(QStringLiteral("Окно"), 1, 1, 100)},
        {Row(QStringLiteral("A"), QString()), Row(QStringLiteral("B"), QStringLiteral("A*2"))});
  const auto key = [this](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
    QTest::keyClick(target, k, mods);
  };
  Child<QToolButton>("NoneSpeedButton1")->click();
  DoubleClick(30, 30);  // Стена
  key(Qt::Key_F3, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Стена_Площадь"));
  key(Qt::Key_Plus);
  DoubleClick(120, 30);  // Окно
  key(Qt::Key_F3, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Стена_Площадь+Окно_Площадь"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("7.0"));
  EXPECT_EQ(Cell(1, 2), QStringLiteral("14.0"));  // the row using A follows at once

  // A caret put in the middle stays there while the focus goes elsewhere and the editor closes.
  QLineEdit* editor = grid_->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  editor->setCursorPosition(QStringLiteral("Стена_Площадь").size());
  Child<QWidget>("FigureComboBox1")->setFocus(Qt::MouseFocusReason);
  grid_->HideEditor();
  DoubleClick(30, 30);
  key(Qt::Key_F5);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Стена_ПлощадьСтена_Длина+Окно_Площадь"));
  ASSERT_NE(grid_->InplaceEditor(), nullptr);
  EXPECT_EQ(grid_->InplaceEditor()->cursorPosition(), QStringLiteral("Стена_ПлощадьСтена_Длина").size());
}

TEST_F(FormulaWindowTest, MeasureCommandsNeedANamedSelectedFigureAndTheirButtonsSaySo) {
  Start({NamedRect(QStringLiteral("Стена"), 2, 3, 10)}, {Row(QStringLiteral("A"), QString())});
  auto* button = form_->findChild<QToolButton*>(QStringLiteral("AddInFormulaAreaFormulaSpeedButton1"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->toolTip(), QStringLiteral("Добавить в формулу площадь"));
  form_->AddInFormulaAreaFormulaItem1Click();  // nothing selected: nothing inserted
  EXPECT_EQ(Cell(0, 1), QString());

  Select(0);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->toolTip(), QStringLiteral("Добавить в формулу площадь \"Стена\" в виде формулы"));
  auto* height = form_->findChild<QToolButton*>(QStringLiteral("AddInFormulaHeightSpeedButton1"));
  ASSERT_NE(height, nullptr);
  EXPECT_EQ(height->toolTip(), QStringLiteral("Добавить в формулу высоту \"Стена\""));
  button->click();
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Стена_Длина*Стена_Высота"));
  height->click();
  EXPECT_EQ(Cell(0, 1), QStringLiteral("Стена_Длина*Стена_ВысотаСтена_Высота"));
  EXPECT_EQ(Cell(0, 2), QString());  // not a formula: 0, shown empty
  ASSERT_FALSE(Warnings().isEmpty());  // inserting evaluates with messages
  EXPECT_EQ(prompter_.shown.last().caption, QStringLiteral("Формула"));
}

TEST_F(FormulaWindowTest, DeleteAsksAndMovesTheRowsBelowUp) {
  Start({}, {Row(QStringLiteral("A"), QStringLiteral("1")), Row(QStringLiteral("B"), QStringLiteral("2")),
             Row(QStringLiteral("C"), QStringLiteral("A+3"))});
  EditCell(0, 1);
  for (Answer a : {Answer::No, Answer::Cancel}) {
    prompter_.QueueAnswer(a);
    form_->DeleteFormulaItem1Click();
    EXPECT_EQ(grid_->rowCount(), 3);
  }
  ASSERT_EQ(prompter_.shown.size(), 2);
  EXPECT_EQ(prompter_.shown[0].kind, test::ScriptedPrompter::Shown::Question);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Удалить формулу?"));
  EXPECT_EQ(prompter_.shown[0].caption, form_->Document().State().Title);

  prompter_.QueueAnswer(Answer::Yes);
  form_->findChild<QToolButton*>(QStringLiteral("DeleteFormulaSpeedButton1"))->click();
  ASSERT_EQ(grid_->rowCount(), 2);
  EXPECT_EQ(Cell(0, 0), QStringLiteral("B"));
  EXPECT_EQ(Cell(1, 0), QStringLiteral("C"));
  EXPECT_EQ(Cell(1, 1), QStringLiteral("A+3"));  // nothing recomputed, the name stays in the text
  EXPECT_EQ(Cell(1, 2), QStringLiteral("4.0"));
  EXPECT_FALSE(form_->Document().UndoList().empty());

  // The last two rows: the table keeps one row, named afresh.
  prompter_.QueueAnswer(Answer::Yes);
  form_->DeleteFormulaItem1Click();
  prompter_.QueueAnswer(Answer::Yes);
  form_->DeleteFormulaItem1Click();
  ASSERT_EQ(grid_->rowCount(), 1);
  EXPECT_EQ(Cell(0, 0), QStringLiteral("Формула_1"));
  EXPECT_EQ(Cell(0, 1), QString());
  EXPECT_EQ(Status(), QStringLiteral(" Расчетная формула: "));
}

TEST_F(FormulaWindowTest, AddFormulaTakesTheFirstFreeNameAndBecomesCurrent) {
  Start({NamedRect(QStringLiteral("Формула_2"), 1, 1, 10)},
        {Row(QStringLiteral("Формула_1"), QString()), Row(QStringLiteral("Формула_4"), QString())});
  form_->findChild<QToolButton*>(QStringLiteral("AddFormulaSpeedButton1"))->click();
  ASSERT_EQ(grid_->rowCount(), 3);
  EXPECT_EQ(Cell(2, 0), QStringLiteral("Формула_3"));
  EXPECT_EQ(grid_->currentRow(), 2);
  EXPECT_FALSE(form_->Document().UndoList().empty());
}

TEST_F(FormulaWindowTest, PopupStatesFollowTheFigureRowsEditorAndClipboard) {
  Start({NamedRect(QStringLiteral("Стена"), 2, 3, 10)}, {Row(QStringLiteral("A"), QStringLiteral("1"))});
  QApplication::clipboard()->clear();
  QLineEdit* editor = EditCell(0, 1);
  ASSERT_NE(editor, nullptr);
  editor->deselect();
  form_->FormulaSGPopupMenu1Popup();
  EXPECT_FALSE(Submenu("AddInFormulaAreaItem1")->menuAction()->isEnabled());
  EXPECT_FALSE(Submenu("AddInFormulaPerimetrItem1")->menuAction()->isEnabled());
  EXPECT_FALSE(Item("AddInFormulaWidthItem1")->isEnabled());
  EXPECT_FALSE(Item("AddInFormulaHeightItem1")->isEnabled());
  EXPECT_EQ(Submenu("AddInFormulaAreaItem1")->title(), QStringLiteral("Добавить в формулу площадь"));
  EXPECT_FALSE(Submenu("AddFormulaInFormulaItem1")->menuAction()->isEnabled());  // one row only
  EXPECT_FALSE(Item("CopyFormulaItem1")->isEnabled());
  EXPECT_FALSE(Item("CutFormulaItem1")->isEnabled());
  EXPECT_FALSE(Item("PasteFormulaItem1")->isEnabled());
  EXPECT_FALSE(Item("AddValueInSmetatem1")->isVisible());  // not started by the estimate program
  EXPECT_FALSE(Item("AddFormulaInSmetaItem1")->isVisible());

  Select(0);
  form_->AddFormulaItem1Click();
  editor = EditCell(1, 1);
  ASSERT_NE(editor, nullptr);
  Type(editor, QStringLiteral("12"));
  editor->setSelection(0, 1);
  QApplication::clipboard()->setText(QStringLiteral("7"));
  form_->FormulaSGPopupMenu1Popup();
  EXPECT_TRUE(Submenu("AddInFormulaAreaItem1")->menuAction()->isEnabled());
  EXPECT_TRUE(Item("AddInFormulaHeightItem1")->isEnabled());
  EXPECT_EQ(Submenu("AddInFormulaAreaItem1")->title(), QStringLiteral("Добавить в формулу площадь \"Стена\""));
  EXPECT_EQ(Submenu("AddInFormulaPerimetrItem1")->title(), QStringLiteral("Добавить в формулу периметр \"Стена\""));
  EXPECT_EQ(Item("AddInFormulaWidthItem1")->text(), QStringLiteral("Добавить в формулу длину \"Стена\""));
  EXPECT_TRUE(Item("CopyFormulaItem1")->isEnabled());
  EXPECT_TRUE(Item("CutFormulaItem1")->isEnabled());
  EXPECT_TRUE(Item("PasteFormulaItem1")->isEnabled());
  QMenu* names = Submenu("AddFormulaInFormulaItem1");
  EXPECT_TRUE(names->menuAction()->isEnabled());
  ASSERT_EQ(names->actions().size(), 1);  // only the row that is not current
  EXPECT_EQ(names->actions()[0]->text(), QStringLiteral("A"));
  // Opening again rebuilds the list rather than adding to it.
  form_->FormulaSGPopupMenu1Popup();
  ASSERT_EQ(names->actions().size(), 1);

  // The name item inserts at the caret and evaluates.
  editor->setCursorPosition(1);
  names->actions()[0]->trigger();
  EXPECT_EQ(Cell(1, 1), QStringLiteral("1A2"));
  EXPECT_FALSE(Warnings().isEmpty());  // "1A2" is no formula, and a name insertion says so
}

TEST_F(FormulaWindowTest, PopupShowsTheSendItemsWhenLinked) {
  WriteScheme(QStringLiteral("Б.kvn"), {}, {});
  Start({}, {Row(QStringLiteral("A"), QStringLiteral("1")), Row(QStringLiteral("B"), QString())}, true);
  EditCell(0, 1);
  form_->FormulaSGPopupMenu1Popup();
  EXPECT_TRUE(Item("AddValueInSmetatem1")->isVisible());
  EXPECT_TRUE(Item("AddFormulaInSmetaItem1")->isVisible());
  EXPECT_TRUE(Item("AddFormulaInSmetaItem1")->isEnabled());
  EditCell(1, 1);
  form_->FormulaSGPopupMenu1Popup();
  EXPECT_FALSE(Item("AddValueInSmetatem1")->isVisible());
  EXPECT_FALSE(Item("AddFormulaInSmetaItem1")->isVisible());
}

TEST_F(FormulaWindowTest, OperatorItemsInsertTheirTrimmedSignAtTheCaret) {
  Start({}, {Row(QStringLiteral("A"), QStringLiteral("13"))});
  QMenu* signs = Submenu("AddInFormulaZnaktem1");
  QStringList captions;
  for (QAction* a : signs->actions()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"+", "- ", "*", "/", "^", "(", ")"}));
  QLineEdit* editor = EditCell(0, 1);
  ASSERT_NE(editor, nullptr);
  editor->setCursorPosition(1);
  signs->actions()[1]->trigger();  // "- "
  EXPECT_EQ(Cell(0, 1), QStringLiteral("1-3"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("-2.0"));
  ASSERT_NE(grid_->InplaceEditor(), nullptr);
  EXPECT_EQ(grid_->InplaceEditor()->cursorPosition(), 2);
  grid_->InplaceEditor()->setCursorPosition(3);
  signs->actions()[4]->trigger();  // "^"
  EXPECT_EQ(Cell(0, 1), QStringLiteral("1-3^"));
  Type(grid_->InplaceEditor(), QStringLiteral("0.5"));
  EXPECT_EQ(Cell(0, 1), QStringLiteral("1-3^0.5"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("-0.73"));  // rounded to the decimals of formulas when typed
  grid_->InplaceEditor()->setCursorPosition(7);
  signs->actions()[0]->trigger();  // "+" leaves an unfinished formula: 0, no message
  EXPECT_EQ(Cell(0, 1), QStringLiteral("1-3^0.5+"));
  EXPECT_EQ(Cell(0, 2), QString());
  Type(grid_->InplaceEditor(), QStringLiteral("1"));
  grid_->InplaceEditor()->setCursorPosition(0);
  signs->actions()[5]->trigger();  // "("
  EXPECT_EQ(Cell(0, 1), QStringLiteral("(1-3^0.5+1"));
  EXPECT_EQ(Cell(0, 2), QString());
  EXPECT_TRUE(prompter_.shown.isEmpty());
}

TEST_F(FormulaWindowTest, ANameTypedIntoANameCellIsRenamedInEveryFormulaHoweverItIsAccepted) {
  // Each way of accepting the name typed for row A, and the answer it needs, if any.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Enter", [this] { QTest::keyClick(grid_->InplaceEditor(), Qt::Key_Return); }},
      {"a click on another row", [this] { grid_->setCurrentCell(1, 1); }},
      {"another control", [this] { form_->findChild<QWidget*>(QStringLiteral("FigureComboBox1"))->setFocus(); }},
      {"Ctrl+S", [this] { form_->SaveShemaItem1Click(); }},
      {"the close question",
       [this] {
         prompter_.QueueAnswer(Answer::Cancel);
         form_->close();
       }},
      {"the switch question",
       [this] {
         prompter_.QueueInput(QStringLiteral("Новая"));
         prompter_.QueueAnswer(Answer::Cancel);
         form_->CreateNewShema();
       }},
      {"sending",
       [this] {
         prompter_.QueueAnswer(Answer::No);
         Item("AddFormulaInSmetaItem1")->trigger();
       }},
  };
  for (const auto& [how, accept] : ways) {
    Start({}, {Row(QStringLiteral("A"), QStringLiteral("2+3")), Row(QStringLiteral("B"), QStringLiteral("A*2"))},
          true);
    QLineEdit* editor = EditCell(0, 0);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    Type(editor, QStringLiteral("Итог"));
    EXPECT_EQ(Cell(1, 2), QString()) << how;  // "A" stands for nothing while the name is typed
    accept();
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Итог")) << how;
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Итог*2")) << how;
    EXPECT_EQ(Cell(1, 2), QStringLiteral("10.0")) << how;  // the users of the name recalculated
    for (const auto& shown : prompter_.shown) EXPECT_NE(shown.kind, Shown::Warning) << how;
    prompter_.shown.clear();
  }
}

TEST_F(FormulaWindowTest, ANameRefusedOnLeavingItsCellGetsTheCellBackAndIsRenamedOnceGood) {
  Start({}, {Row(QStringLiteral("A"), QStringLiteral("2+3")), Row(QStringLiteral("B"), QStringLiteral("A*2"))});
  QLineEdit* editor = EditCell(0, 0);
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  Type(editor, QStringLiteral("B"));
  grid_->setCurrentCell(1, 1);
  QCoreApplication::processEvents();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Имя формулы уже используется!"));
  EXPECT_EQ(grid_->currentRow(), 0);
  EXPECT_EQ(grid_->currentColumn(), 0);
  EXPECT_EQ(Cell(1, 1), QStringLiteral("A*2"));  // nothing renamed to a name in use

  editor = grid_->InplaceEditor();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  Type(editor, QStringLiteral("C"));
  grid_->setCurrentCell(1, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(Cell(1, 1), QStringLiteral("C*2"));  // from the name before the refused one
  EXPECT_EQ(Cell(1, 2), QStringLiteral("10.0"));
}

TEST_F(FormulaWindowTest, ClipboardItemsWorkInTheCellEditorAndCutTakesASnapshot) {
  Start({}, {Row(QStringLiteral("A"), QStringLiteral("12+3"))});
  QLineEdit* editor = EditCell(0, 1);
  ASSERT_NE(editor, nullptr);
  editor->setSelection(2, 2);
  form_->Document().MarkSaved();
  form_->CutFormulaItem1Click();
  EXPECT_EQ(Cell(0, 1), QStringLiteral("12"));
  EXPECT_EQ(Cell(0, 2), QStringLiteral("12.0"));
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("+3"));
  editor->setCursorPosition(0);
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(0, 1), QStringLiteral("+312"));
  EXPECT_EQ(form_->Document().UndoList().size(), 2u);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(editor->selectedText(), QStringLiteral("+312"));
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("+312"));
  EXPECT_EQ(form_->Document().UndoList().size(), 2u);  // copy and select all take none
}

TEST_F(FormulaWindowTest, ClipboardKeysOfTheGridAreNotTheFigureCommands) {
  Start({NamedRect(QStringLiteral("Стена"), 2, 3, 10)}, {Row(QStringLiteral("A"), QStringLiteral("1"))});
  Select(0);
  QLineEdit* editor = EditCell(0, 1);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);  // accepted: the editor hides, the grid keeps the focus
  ASSERT_FALSE(grid_->EditorShown());
  ASSERT_TRUE(grid_->hasFocus());
  QTest::keyClick(grid_, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(grid_, Qt::Key_X, Qt::ControlModifier);
  EXPECT_FALSE(form_->Document().Clipboard().HasFigure);
  EXPECT_EQ(form_->Document().Scene().Figures.size(), 1u);
}

TEST_F(FormulaWindowTest, RightClickOpensTheMenuWithItsStatesSet) {
  Start({NamedRect(QStringLiteral("Стена"), 2, 3, 10)}, {Row(QStringLiteral("A"), QStringLiteral("1"))});
  Select(0);
  QMenu* menu = form_->FormulaPopupMenu();
  const QRect cell = grid_->visualRect(grid_->model()->index(0, 2));
  QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(), grid_->viewport()->mapToGlobal(cell.center()));
  QApplication::sendEvent(grid_->viewport(), &event);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(Submenu("AddInFormulaAreaItem1")->title(), QStringLiteral("Добавить в формулу площадь \"Стена\""));
  menu->close();
}

TEST_F(FormulaWindowTest, EscInACellEditorClosesTheWindow) {
  Start({}, {Row(QStringLiteral("A"), QStringLiteral("1"))});
  QLineEdit* editor = EditCell(0, 1);
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Escape);
  QCoreApplication::processEvents();  // the window closes once the key has been delivered
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(prompter_.shown.isEmpty());  // selecting a cell changed nothing worth asking about
}

TEST_F(FormulaWindowTest, EscInACellEditorThatGoesWhileTheCloseQuestionIsOpenIsSafe) {
  Start({}, {Row(QStringLiteral("A"), QStringLiteral("1"))});
  QLineEdit* editor = EditCell(0, 1);
  ASSERT_NE(editor, nullptr);
  Type(editor, QStringLiteral("2"));
  const QPointer<QLineEdit> watched(editor);
  // A real message box takes the focus and runs its own event loop: the grid's editor closes and
  // is deleted while the key that asked the question is still being delivered to it.
  prompter_.whileAsking = [this] {
    form_->findChild<QWidget*>(QStringLiteral("FigureComboBox1"))->setFocus();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  prompter_.QueueAnswer(Answer::Cancel);
  QTest::keyClick(editor, Qt::Key_Escape);
  QCoreApplication::processEvents();
  ASSERT_EQ(prompter_.shown.size(), 1);
  EXPECT_EQ(prompter_.shown[0].text, QStringLiteral("Сохранить схему?"));
  EXPECT_TRUE(watched.isNull());  // the editor really went during the question
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(FormulaWindowTest, ACellTakesItsUndoStepAtItsFirstChangeAndOnlyWhenEveryRowIsNamed) {
  Start({}, {Row(QStringLiteral("A"), QStringLiteral("1")), Row(QStringLiteral("B"), QStringLiteral("2"))});
  QLineEdit* editor = EditCell(1, 1);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(form_->Document().UndoList().empty());
  EXPECT_FALSE(form_->Document().HasChanges());  // closing would not ask
  EXPECT_EQ(Status(), QStringLiteral(" Расчетная формула: 2=2.0"));
  editor->end(false);
  Type(editor, QStringLiteral("+3"));
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);  // one step for the whole typing
  EXPECT_EQ(Cell(1, 1), QStringLiteral("2+3"));
  form_->UndoSpeedButton1Click();
  EXPECT_EQ(Cell(1, 1), QStringLiteral("2"));

  // With a row left unnamed, typing takes no step but still counts as a change.
  SetCell(0, 0, QStringLiteral(" "));
  editor = EditCell(0, 1);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Status(), QStringLiteral(" Расчетная формула: 1=1.0"));
  const std::size_t steps = form_->Document().UndoList().size();
  Type(editor, QStringLiteral("0"));
  EXPECT_EQ(form_->Document().UndoList().size(), steps);
  EXPECT_TRUE(form_->Document().HasChanges());
}

}  // namespace
}  // namespace korvan
