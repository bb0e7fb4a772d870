// Tables in the real main window offscreen: the table tool, the "Таблица" menu of the canvas,
// border drags and moves, each step undoable.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/KorvanForm.h"
#include "common/QtPrinters.h"
#include "common/ScriptedPrompter.h"
#include "common/WindowFixture.h"
#include "figures/TableCommands.h"
#include "model/SchemeFile.h"

namespace korvan {
namespace {

// Drives the real main window offscreen through the table tool and the canvas table menu, then
// checks the figure list and the document's undo list after each step. Each test starts the window
// through the fixture and queues the prompter's answer before the action that asks for it. It then
// triggers tool buttons, named actions or synthetic mouse and key events. A table is a set of
// figures whose Vid equals kTable, each carrying its own row and column. StartWithTable lays cells
// 50 x 20 from (100, 100), so every coordinate in the tests follows from that grid.
constexpr std::uint8_t kTable = static_cast<std::uint8_t>(FigureKind::Table);

// Builds the answer the scripted table dialog returns: the given counts with a fixed background,
// border colour, border width 1 and font; the background later shows up as each cell's BrushColor
// and the border colour as its PenColor.
TableSettings Look(int columns, int rows) {
  TableSettings s;
  s.ColumnCount = columns;
  s.RowCount = rows;
  s.CellBackgroundColor = 0xEEEEEE;
  s.CellBorderColor = 0x000080;
  s.CellBorderWidth = 1;
  s.CellFont.Name = QStringLiteral("Arial");
  return s;
}

// Fixture that adds a drawn table and a lookup of cells by row and column to the window test.
class TableWindowTest : public test::WindowTest {
 protected:
  // A 3 x 2 table of 50 x 20 cells at (100, 100), drawn with the tool.
  void StartWithTable(int columns = 3, int rows = 2) {
    Start();
    // The answer must be queued before the drag, because finishing the drag with the table tool
    // opens the dialog and takes the next queued answer.
    prompter_.QueueTableAnswer(Look(columns, rows));
    Tool("TableSpeedButton1");
    // For the default 3 x 2 the drag runs from (100, 100) to (250, 140), so each cell is 50 x 20.
    DragThroughMiddle(100, 100, 100 + 50 * columns, 100 + 20 * rows);
    // A failed ASSERT here only leaves this helper; the calling test carries on afterwards.
    ASSERT_EQ(static_cast<int>(Figures().size()), columns * rows);
  }

  // Linear search for the table cell at the given row and column, returning its index in Figures()
  // or -1; inserts, deletes and undo reorder the list, so tests look a cell up again after each
  // change instead of keeping an index.
  int CellAt(int row, int column) {
    for (int i = 0; i < static_cast<int>(Figures().size()); ++i)
      if (Figures()[i].Vid == kTable && Figures()[i].TableRow == row && Figures()[i].TableColumn == column) return i;
    return -1;
  }
};

TEST_F(TableWindowTest, TheToolDrawsATableInOneUndoStep) {
  Start();
  prompter_.QueueTableAnswer(Look(2, 5));
  Tool("TableSpeedButton1");
  DragThroughMiddle(215, 133, 10, 30);  // drawn backwards, 205 x 103

  // The table dialog was shown exactly once for the drag, with counts the user may change because
  // the table is new.
  ASSERT_EQ(prompter_.tableShown.size(), 1);
  const TableSettings preset = prompter_.tableShown[0].preset;
  EXPECT_EQ(preset.ColumnCount, 2);
  EXPECT_EQ(preset.RowCount, 5);
  EXPECT_TRUE(prompter_.tableShown[0].countsEditable);

  ASSERT_EQ(Figures().size(), 10u);
  QSet<QString> names;
  for (const stFigure& f : Figures()) {
    EXPECT_EQ(f.Vid, kTable);
    // 205 wide over 2 columns and 103 high over 5 rows: 205 / 2 = 102.5 gives cells 102 wide, and
    // 103 / 5 = 20.6 gives cells 20 high.
    EXPECT_EQ(f.X1 - f.X0, 102);
    EXPECT_EQ(f.Y1 - f.Y0, 20);
    EXPECT_EQ(f.BrushColor, 0xEEEEEEu);
    names.insert(f.Name);
  }
  // All ten cells get distinct names.
  EXPECT_EQ(names.size(), 10);
  EXPECT_EQ(form_->FindSelected(), 0);  // the origin, the drawn figure
  // The ten cells form a single undo step, so the one undo below removes every one of them.
  EXPECT_EQ(form_->Document().UndoList().size(), 1u);

  form_->UndoSpeedButton1Click();
  EXPECT_TRUE(Figures().empty());
}

TEST_F(TableWindowTest, ACancelledDialogLeavesNothing) {
  Start();
  // An empty optional is the cancelled dialog: the drag then adds no figure and no undo step.
  prompter_.QueueTableAnswer(std::nullopt);
  Tool("TableSpeedButton1");
  DragThroughMiddle(100, 100, 300, 200);
  EXPECT_TRUE(Figures().empty());
  EXPECT_TRUE(form_->Document().UndoList().empty());
}

TEST_F(TableWindowTest, TheTableMenuIsShownForACellOnly) {
  StartWithTable();
  // A plain rectangle is pushed straight into the figure list, so that a selected figure which is
  // not a cell can be checked.
  stFigure rect;
  rect.Guid = QStringLiteral("00000000-0000-4000-8000-0000000000AA");
  rect.Name = QStringLiteral("Стена");
  rect.Vid = static_cast<std::uint8_t>(FigureKind::Rectangle);
  rect.X0 = 400;
  rect.Y0 = 300;
  rect.X1 = 450;
  rect.Y1 = 350;
  EditFigures([&rect](std::vector<stFigure>& figures) { figures.push_back(rect); });
  QAction* table = Action("TableItem1");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->text(), QStringLiteral("Таблица"));
  // The rectangle is the last figure, having been pushed after the six cells.
  Select(static_cast<int>(Figures().size()) - 1);
  EXPECT_FALSE(table->isVisible());
  Select(CellAt(1, 2));
  EXPECT_TRUE(table->isVisible());
  QStringList captions;
  for (QAction* a : table->menu()->actions())
    if (!a->isSeparator()) captions << a->text();
  // Captions in menu order, with separators skipped.
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Вставить столбец слева"), QStringLiteral("Вставить столбец справа"),
                                   QStringLiteral("Вставить строку выше"), QStringLiteral("Вставить строку ниже"),
                                   QStringLiteral("Удалить столбец..."), QStringLiteral("Удалить строку..."),
                                   QStringLiteral("Удалить таблицу..."), QStringLiteral("Свойства...")}));
  form_->DeselectAll();
  form_->UpdateCommandStates();
  // With nothing selected, the menu is hidden again once the command states are updated.
  EXPECT_FALSE(table->isVisible());
}

TEST_F(TableWindowTest, DeletingAsksAndOnlyYesChangesAnything) {
  StartWithTable();
  // Undo count before any deletion; refused deletions must leave it unchanged.
  const std::size_t undo = form_->Document().UndoList().size();
  struct Case {
    const char* action;
    const char* question;
  };
  // Each delete action asks its own question, captioned with the document title, and both No and
  // Cancel keep all six cells.
  for (const Case& c : {Case{"DeleteTableColumnItem1", "Удалить столбец?"}, Case{"DeleteTableRowItem1", "Удалить строку?"},
                        Case{"DeleteTableItem1", "Удалить таблицу?"}}) {
    for (Answer a : {Answer::No, Answer::Cancel}) {
      Select(CellAt(0, 0));
      prompter_.QueueAnswer(a);
      Action(c.action)->trigger();
      EXPECT_EQ(prompter_.shown.back().text, QString::fromUtf8(c.question));
      EXPECT_EQ(prompter_.shown.back().caption, form_->Document().State().Title);
      EXPECT_EQ(Figures().size(), 6u);
      EXPECT_EQ(form_->Document().UndoList().size(), undo);
    }
  }
  // Deleting the column of cell (1, 0) from the 3 x 2 table leaves 2 x 2 = 4 cells in one undo
  // step.
  Select(CellAt(1, 0));
  prompter_.QueueAnswer(Answer::Yes);
  Action("DeleteTableColumnItem1")->trigger();
  EXPECT_EQ(Figures().size(), 4u);
  EXPECT_EQ(form_->Document().UndoList().size(), undo + 1);
  // The new (0, 0) cell stands at x 100 where the old first column stood and, as the table's
  // origin, has no parent.
  EXPECT_EQ(Figures()[CellAt(0, 0)].X0, 100);
  EXPECT_TRUE(Figures()[CellAt(0, 0)].GuidParent.isEmpty());

  // Deleting the row of (0, 1) leaves one row of two cells.
  Select(CellAt(0, 1));
  prompter_.QueueAnswer(Answer::Yes);
  Action("DeleteTableRowItem1")->trigger();
  EXPECT_EQ(Figures().size(), 2u);

  Select(CellAt(0, 1));
  prompter_.QueueAnswer(Answer::Yes);
  Action("DeleteTableItem1")->trigger();
  EXPECT_TRUE(Figures().empty());
  // Three confirmed deletions make three undo steps, and undoing all three brings back the six
  // cells.
  EXPECT_EQ(form_->Document().UndoList().size(), undo + 3);

  for (int i = 0; i < 3; ++i) form_->UndoSpeedButton1Click();
  EXPECT_EQ(Figures().size(), 6u);
}

TEST_F(TableWindowTest, InsertingGrowsTheTableAndUndoTakesItBack) {
  StartWithTable(2, 2);
  const std::vector<stFigure> before = Figures();
  const std::size_t undo = form_->Document().UndoList().size();
  Select(CellAt(0, 0));
  // A left column adds one cell per row: 2 x 2 becomes 3 x 2 = 6.
  Action("AddTableColumnLeftItem1")->trigger();
  EXPECT_EQ(Figures().size(), 6u);
  Action("AddTableColumnRightItem1")->trigger();
  Action("AddTableRowTopItem1")->trigger();
  Action("AddTableRowBottomItem1")->trigger();
  // Right column 4 x 2 = 8, top row 4 x 3 = 12, bottom row 4 x 4 = 16, one undo step each.
  EXPECT_EQ(Figures().size(), 16u);
  EXPECT_EQ(form_->Document().UndoList().size(), undo + 4);
  const int origin = CellAt(0, 0);
  ASSERT_GE(origin, 0);
  // The 50-wide left column moves the origin from x 100 to 50, and the 20-high top row moves it
  // from y 100 to 80.
  EXPECT_EQ(Figures()[origin].X0, 50);
  EXPECT_EQ(Figures()[origin].Y0, 80);
  // Every other cell points at the origin through GuidParent and stores its x offset from the
  // origin in DeltaXParent.
  for (const stFigure& f : Figures()) {
    if (&f == &Figures()[origin]) continue;
    EXPECT_EQ(f.GuidParent, Figures()[origin].Guid);
    EXPECT_EQ(f.DeltaXParent, f.X0 - 50);
  }
  for (int i = 0; i < 4; ++i) form_->UndoSpeedButton1Click();
  ASSERT_EQ(Figures().size(), before.size());
  // Four undos restore the original cells in their original order, compared by Guid.
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Figures()[i].Guid, before[i].Guid);
}

TEST_F(TableWindowTest, PropertiesRecolourTheWholeTableWithCountsShownFixed) {
  StartWithTable();
  Select(CellAt(1, 1));
  // The counts in this answer are zero, yet the dialog is shown with counts fixed, so only the
  // look is taken from it.
  TableSettings look = Look(0, 0);
  look.CellBackgroundColor = 0x00FFFF;
  look.CellBorderColor = 0x0000FF;
  look.CellBorderWidth = 3;
  prompter_.QueueTableAnswer(look);
  const std::size_t undo = form_->Document().UndoList().size();
  Action("TablePropertiesItem1")->trigger();
  // The second dialog, after the one for drawing, shows the table's present counts and old
  // background with counts not editable.
  ASSERT_EQ(prompter_.tableShown.size(), 2);
  EXPECT_FALSE(prompter_.tableShown[1].countsEditable);
  EXPECT_EQ(prompter_.tableShown[1].preset.ColumnCount, 3);
  EXPECT_EQ(prompter_.tableShown[1].preset.RowCount, 2);
  EXPECT_EQ(prompter_.tableShown[1].preset.CellBackgroundColor, 0xEEEEEEu);
  // Every cell takes the new colours and width, not just the selected one, and all of it is one
  // undo step.
  for (const stFigure& f : Figures()) {
    EXPECT_EQ(f.BrushColor, 0x00FFFFu);
    EXPECT_EQ(f.PenColor, 0x0000FFu);
    EXPECT_EQ(f.PenWidth, 3);
  }
  EXPECT_EQ(form_->Document().UndoList().size(), undo + 1);

  prompter_.QueueTableAnswer(std::nullopt);  // cancelled: nothing, no undo step
  Action("TablePropertiesItem1")->trigger();
  EXPECT_EQ(form_->Document().UndoList().size(), undo + 1);
}

TEST_F(TableWindowTest, DraggingARightMarkMovesTheColumnBorderAndInsideOutIsRefused) {
  StartWithTable(3, 3);
  Tool("NoneSpeedButton1");
  const int cell = CellAt(1, 1);
  Select(cell);
  const std::size_t undo = form_->Document().UndoList().size();
  // The right-middle mark of the cell (150, 120)-(200, 140).
  DragThroughMiddle(200, 130, 215, 131);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(Figures()[CellAt(r, 1)].X1, 215);
    EXPECT_EQ(Figures()[CellAt(r, 2)].X0, 215);
    EXPECT_EQ(Figures()[CellAt(r, 2)].X1, 250);
  }
  EXPECT_EQ(form_->Document().UndoList().size(), undo + 1);

  // Past the left edge the cell would turn inside out: the step is refused.
  Mouse(QEvent::MouseButtonPress, 215, 130);
  Mouse(QEvent::MouseMove, 120, 130);
  Mouse(QEvent::MouseButtonRelease, 120, 130);
  EXPECT_EQ(Figures()[CellAt(0, 1)].X1, 215);
  EXPECT_EQ(Figures()[CellAt(1, 1)].X0, 150);
  EXPECT_LE(Figures()[CellAt(1, 1)].X0, Figures()[CellAt(1, 1)].X1);
}

TEST_F(TableWindowTest, MovingAnyCellMovesTheWholeTable) {
  StartWithTable(2, 2);
  Tool("NoneSpeedButton1");
  Select(CellAt(0, 0));
  // The new left column gives the table a new origin, so the cell dragged below is not the origin.
  Action("AddTableColumnLeftItem1")->trigger();  // a new origin
  const std::vector<stFigure> before = Figures();
  Select(CellAt(1, 2));
  // After the insert, cell (1, 2) spans (150, 120)-(200, 140), and the drag moves it by (10, 10).
  DragThroughMiddle(185, 130, 195, 140);  // inside the cell, away from its marks
  // Every figure moves by (10, 10), compared index by index, so moving also keeps the list order.
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(Figures()[i].X0, before[i].X0 + 10);
    EXPECT_EQ(Figures()[i].Y0, before[i].Y0 + 10);
  }
}

TEST_F(TableWindowTest, DoubleClickOnAnyCellTypesIntoThatCellWithOneUndoStep) {
  StartWithTable();
  Tool("NoneSpeedButton1");
  form_->DeselectAll();
  const std::size_t undo = form_->Document().UndoList().size();
  // Row 1, column 2 spans (200, 120)-(250, 140); it was not selected before the double click.
  Mouse(QEvent::MouseButtonPress, 225, 130);
  Mouse(QEvent::MouseButtonRelease, 225, 130);
  Mouse(QEvent::MouseButtonDblClick, 225, 130);
  Mouse(QEvent::MouseButtonRelease, 225, 130);
  const int cell = CellAt(1, 2);
  ASSERT_GE(cell, 0);
  // The double click selects the cell it hits even though nothing was selected.
  EXPECT_EQ(form_->FindSelected(), cell);
  ASSERT_TRUE(form_->TextEditingActive());
  // The double click alone changes nothing: the step comes with the first key typed.
  EXPECT_EQ(form_->Document().UndoList().size(), undo);

  // Each character is sent as its own press and release to the focused editor, carrying only its
  // text with an unknown key code.
  for (QChar c : QStringLiteral("Итого")) {
    QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
  EXPECT_EQ(Figures()[static_cast<std::size_t>(cell)].Text, QStringLiteral("Итого"));
  // No other cell gets any text.
  for (int i = 0; i < static_cast<int>(Figures().size()); ++i)
    if (i != cell) {
      EXPECT_TRUE(Figures()[static_cast<std::size_t>(i)].Text.isEmpty()) << i;
    }
  EXPECT_EQ(form_->Document().UndoList().size(), undo + 1);  // all the typing is one step

  form_->UndoSpeedButton1Click();
  EXPECT_TRUE(Figures()[static_cast<std::size_t>(CellAt(1, 2))].Text.isEmpty());
}

// Tab and Shift+Tab carry the typing from cell to cell in reading order; what was typed stays in
// its cell whichever way the typing ends (Tab, Enter, a click elsewhere), each cell one step.
TEST_F(TableWindowTest, TabMovesTheTypingFromCellToCellKeepingTheText) {
  StartWithTable(2, 2);
  Tool("NoneSpeedButton1");
  form_->DeselectAll();
  const std::size_t undo = form_->Document().UndoList().size();
  // (125, 110) lies inside cell (0, 0), which spans (100, 100)-(150, 120).
  DoubleClick(125, 110);  // row 0, column 0
  ASSERT_TRUE(form_->TextEditingActive());
  Keys(QStringLiteral("Скаты"));
  Key(Qt::Key_Tab);
  EXPECT_EQ(form_->FindSelected(), CellAt(0, 1));
  ASSERT_TRUE(form_->TextEditingActive());
  Keys(QStringLiteral("93.6"));
  Key(Qt::Key_Tab);  // to the next row
  EXPECT_EQ(form_->FindSelected(), CellAt(1, 0));
  Keys(QStringLiteral("Итого"));
  Key(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(form_->FindSelected(), CellAt(0, 1));
  // The caret stands after the cell's text.
  Keys(QStringLiteral("0"));
  // The "0" typed after returning to "93.6" gives "93.60", which shows that the caret stood at the
  // end of the text.
  EXPECT_EQ(Figures()[static_cast<std::size_t>(CellAt(0, 1))].Text, QStringLiteral("93.60"));
  // From (0, 1) the first Tab goes to (1, 0) and the second to (1, 1).
  Key(Qt::Key_Tab);
  Key(Qt::Key_Tab);  // to the last cell
  EXPECT_EQ(form_->FindSelected(), CellAt(1, 1));
  Key(Qt::Key_Tab);  // past the last cell the typing stays
  EXPECT_EQ(form_->FindSelected(), CellAt(1, 1));
  EXPECT_TRUE(form_->TextEditingActive());
  Keys(QStringLiteral("121"));
  Key(Qt::Key_Return);
  EXPECT_FALSE(form_->TextEditingActive());
  Click(400, 300);  // empty canvas
  const auto text = [&](int row, int column) { return Figures()[static_cast<std::size_t>(CellAt(row, column))].Text; };
  EXPECT_EQ(text(0, 0), QStringLiteral("Скаты"));
  EXPECT_EQ(text(0, 1), QStringLiteral("93.60"));
  EXPECT_EQ(text(1, 0), QStringLiteral("Итого"));
  EXPECT_EQ(text(1, 1), QStringLiteral("121"));
  // One step per cell typed into (the second visit of a cell is a step of its own).
  EXPECT_EQ(form_->Document().UndoList().size(), undo + 5);
  // Undo removes only the last cell's text, "121".
  form_->UndoSpeedButton1Click();
  EXPECT_TRUE(text(1, 1).isEmpty());
  EXPECT_EQ(text(1, 0), QStringLiteral("Итого"));
}

// Outside a table Tab leaves the canvas as before.
TEST_F(TableWindowTest, TabInATextBoxMovesTheKeyboardOn) {
  Start();
  Tool("TextSpeedButton1");
  // Dragging with the text tool creates a text box and starts typing into it.
  Drag(10, 10, 300, 100);
  ASSERT_TRUE(form_->TextEditingActive());
  Keys(QStringLiteral("Дом"));
  Key(Qt::Key_Tab);
  EXPECT_FALSE(form_->TextEditingActive());
  EXPECT_EQ(Figures()[0].Text, QStringLiteral("Дом"));
}

TEST_F(TableWindowTest, ATableIsSavedAndLoadedIntact) {
  StartWithTable(2, 2);
  // The cell text is set directly so that the round trip also covers a cell's text.
  EditFigures([this](std::vector<stFigure>& figures) { figures[CellAt(1, 1)].Text = QStringLiteral("Итого"); });
  const QString path = schemes_.path() + QStringLiteral("/Схема.kvn");
  ASSERT_TRUE(SaveShemaFile(path, form_->Document().Scene(), form_->FormulaRowsFromGrid(), form_->Document().State()));
  std::vector<stFigure> saved = Figures();
  form_->OpenCurrentScheme();
  ASSERT_EQ(Figures().size(), saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    // Selection is cleared in the saved copy because it is not expected back after loading.
    saved[i].Selected = false;
    // What painting lays out is not stored.
    stFigure loaded = Figures()[i];
    loaded.TextLines = saved[i].TextLines;
    loaded.MarkRects = saved[i].MarkRects;
    EXPECT_EQ(loaded, saved[i]) << i;
  }
}

}  // namespace
}  // namespace korvan
