/*
 * Tests for the table commands, which cut a drawn rectangle into a grid of cell figures and later
 * delete, insert, restyle, drag, walk and re-root those cells in a plain vector of figures. Each
 * cell records its row and column, and every cell but the one at (0, 0) is bound to that origin
 * through its parent Guid and offsets. Most tests build a grid with MakeTable, run one command,
 * then check the result with ExpectSoundTable. The final groups run every command on a damaged
 * fixture file, save and reload an edited table, and edit a 100 x 100 grid.
 */
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>

#include "common/QtPrinters.h"
#include "figures/TableCommands.h"
#include "formula/NamingRules.h"
#include "model/SchemeFile.h"

namespace korvan {
namespace {

// Figure kinds as stored in stFigure::Vid, so figures can be compared by their raw byte.
constexpr std::uint8_t kTable = static_cast<std::uint8_t>(FigureKind::Table);
constexpr std::uint8_t kRect = static_cast<std::uint8_t>(FigureKind::Rectangle);

// Names "Ячейка_1", "Ячейка_2", ... continuing across calls, so every name is distinct.
NewFigureNames CountingNames() {
  // The counter lives in a shared_ptr, so every copy of the returned lambda advances the same
  // count and the names never repeat.
  auto next = std::make_shared<int>(0);
  return [next](int count) {
    QStringList out;
    for (int i = 0; i < count; ++i) out << QStringLiteral("Ячейка_%1").arg(++*next);
    return out;
  };
}

// Border and background values differ from the ones Drawn gives, so a test can tell that creation
// replaced the figure's own colours with these.
TableSettings Settings(int columns, int rows) {
  TableSettings s;
  s.ColumnCount = columns;
  s.RowCount = rows;
  s.CellBackgroundColor = 0x00FFEE;
  s.CellBorderColor = 0x0000AA;
  s.CellBorderWidth = 2;
  s.CellFont.Name = QStringLiteral("Arial");
  s.CellFont.Size = 12;
  return s;
}

// A figure drawn with the table tool from (x0, y0) to (x1, y1).
stFigure Drawn(int x0, int y0, int x1, int y1) {
  // The same Guid and name are used in every call; tests keep the first cell's name and use the
  // Guid only to find the origin again.
  stFigure f;
  f.Guid = QStringLiteral("00000000-0000-4000-8000-0000000000D0");
  f.Name = QStringLiteral("Фигура_1");
  f.Vid = kTable;
  f.X0 = x0;
  f.Y0 = y0;
  f.X1 = x1;
  f.Y1 = y1;
  f.Selected = true;
  f.PenColor = 0x123456;
  f.BrushColor = 0x654321;
  return f;
}

// A table of columns x rows cells of 50 x 20 at (100, 100), created the way the editor does.
std::vector<stFigure> MakeTable(int columns, int rows) {
  // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's fatal assertions only work in functions
  // returning void.
  std::vector<stFigure> figures{Drawn(100, 100, 100 + 50 * columns, 100 + 20 * rows)};
  EXPECT_TRUE(CreateTableCells(figures, 0, Settings(columns, rows), CountingNames()));
  return figures;
}

// Linear search that returns the first cell at (row, column), or -1 when no table cell sits there.
int CellAt(const std::vector<stFigure>& figures, int row, int column) {
  for (int i = 0; i < static_cast<int>(figures.size()); ++i)
    if (figures[i].Is(FigureKind::Table) && figures[i].TableRow == row && figures[i].TableColumn == column) return i;
  return -1;
}

int CountCells(const std::vector<stFigure>& figures) {
  // Counts by raw Vid, so every table-kind figure counts, whatever its row and column hold.
  return static_cast<int>(std::count_if(figures.begin(), figures.end(), [](const stFigure& f) { return f.Vid == kTable; }));
}

// What makes the cells a sound table: columns 0..C-1 and rows 0..R-1 each present once; one free
// origin at (0, 0), every other cell bound to it with its true offsets (so moving any cell moves
// all); neighbours share their edges.
void ExpectSoundTable(const std::vector<stFigure>& figures, int columns, int rows) {
  // The count check comes first so the per-cell lookups below can assume the grid has exactly
  // columns * rows cells.
  ASSERT_EQ(CountCells(figures), columns * rows);
  // A hash from (row, column) to index makes each lookup constant-time, which keeps the 10000-cell
  // test fast; on a duplicate place the later index wins.
  QHash<std::pair<int, int>, int> at;
  for (int i = 0; i < static_cast<int>(figures.size()); ++i)
    if (figures[i].Vid == kTable) at.insert({figures[i].TableRow, figures[i].TableColumn}, i);
  // Shadows the outer CellAt with the same signature, so the checks below read as they would with
  // the linear search.
  auto CellAt = [&](const std::vector<stFigure>&, int r, int c) { return at.value({r, c}, -1); };
  const int o = CellAt(figures, 0, 0);
  ASSERT_GE(o, 0);
  const stFigure& origin = figures[o];
  EXPECT_TRUE(origin.GuidParent.isEmpty());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
      const int i = CellAt(figures, r, c);
      ASSERT_GE(i, 0);
      const stFigure& f = figures[i];
      EXPECT_LE(f.X0, f.X1);
      EXPECT_LE(f.Y0, f.Y1);
      // The origin is checked on its own above: its parent must be empty, and its offsets are not
      // compared.
      if (i != o) {
        EXPECT_EQ(f.GuidParent, origin.Guid);
        EXPECT_EQ(f.DeltaXParent, f.X0 - origin.X0);
        EXPECT_EQ(f.DeltaYParent, f.Y0 - origin.Y0);
      }
      if (c + 1 < columns) {
        EXPECT_EQ(f.X1, figures[CellAt(figures, r, c + 1)].X0);
      }
      if (r + 1 < rows) {
        EXPECT_EQ(f.Y1, figures[CellAt(figures, r + 1, c)].Y0);
      }
      // Every cell must line up with row 0 of its column and with column 0 of its row, so columns
      // keep one width and rows keep one height.
      if (r > 0) {
        EXPECT_EQ(f.X0, figures[CellAt(figures, 0, c)].X0);
        EXPECT_EQ(f.X1, figures[CellAt(figures, 0, c)].X1);
      }
      if (c > 0) {
        EXPECT_EQ(f.Y0, figures[CellAt(figures, r, 0)].Y0);
        EXPECT_EQ(f.Y1, figures[CellAt(figures, r, 0)].Y1);
      }
    }
  }
}

// A set of Guids, used to tell cells created by a command from cells that were already there.
QSet<QString> Guids(const std::vector<stFigure>& figures) {
  QSet<QString> out;
  for (const stFigure& f : figures) out.insert(f.Guid);
  return out;
}

// A rectangle the user bound to figures[parent].
stFigure BoundRectangle(const std::vector<stFigure>& figures, int parent, const char* guid) {
  stFigure r;
  r.Guid = QString::fromLatin1(guid);
  r.Name = QStringLiteral("Пометка");
  r.Vid = kRect;
  // Placed 5 to the right of and 5 below the parent's corner, with size 10 x 8; the stored offsets
  // match that placement, as a bound figure needs.
  r.X0 = figures[parent].X0 + 5;
  r.Y0 = figures[parent].Y0 + 5;
  r.X1 = r.X0 + 10;
  r.Y1 = r.Y0 + 8;
  r.GuidParent = figures[parent].Guid;
  r.DeltaXParent = 5;
  r.DeltaYParent = 5;
  return r;
}

// ---- Creation ----

TEST(CreateTableCells, CutsTheDrawnRectangleIntoEqualIntegerCells) {
  // Integer division: 205 / 2 = 102 wide and 103 / 5 = 20 high, so the grid covers 204 x 100 and
  // the leftover pixels are dropped.
  std::vector<stFigure> figures{Drawn(10, 30, 215, 133)};  // 205 x 103
  ASSERT_TRUE(CreateTableCells(figures, 0, Settings(2, 5), CountingNames()));

  ASSERT_EQ(figures.size(), 10u);
  const stFigure& origin = figures[0];
  // The drawn figure itself becomes cell (0, 0): (10, 30) to (10 + 102, 30 + 20) = (112, 50).
  EXPECT_EQ(QRect(QPoint(origin.X0, origin.Y0), QPoint(origin.X1, origin.Y1)), QRect(QPoint(10, 30), QPoint(112, 50)));
  EXPECT_TRUE(origin.Selected);
  EXPECT_EQ(origin.Name, QStringLiteral("Фигура_1"));
  // The origin's name goes into the set first, so 10 distinct names below mean no new cell reused
  // it.
  QSet<QString> names{origin.Name};
  QSet<std::pair<int, int>> places;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const stFigure& f = figures[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(f.Vid, kTable);
    EXPECT_EQ(f.X1 - f.X0, 102);
    EXPECT_EQ(f.Y1 - f.Y0, 20);
    EXPECT_EQ(f.X0, 10 + 102 * f.TableColumn);
    EXPECT_EQ(f.Y0, 30 + 20 * f.TableRow);
    EXPECT_EQ(f.PenColor, 0x0000AAu);
    EXPECT_EQ(f.PenWidth, 2);
    EXPECT_EQ(f.PenStyle, 0);
    EXPECT_EQ(f.BrushColor, 0x00FFEEu);
    EXPECT_EQ(f.BrushStyle, 0);
    EXPECT_EQ(f.Font, Settings(2, 5).CellFont);
    places.insert({f.TableRow, f.TableColumn});
    if (i > 0) {
      names.insert(f.Name);
      EXPECT_FALSE(f.Selected);
      EXPECT_FALSE(f.ShowStrelki);
      EXPECT_EQ(f.VidFill, 0);
      EXPECT_TRUE(f.Text.isEmpty());
      EXPECT_EQ(f.GuidParent, origin.Guid);
      // A 36-character Guid is the length of a braceless Qt UUID string.
      EXPECT_EQ(f.Guid.size(), 36);
    }
  }
  EXPECT_EQ(names.size(), 10);
  EXPECT_EQ(places.size(), 10);
  // New cells are appended row by row.
  EXPECT_EQ(figures[1].TableRow * 2 + figures[1].TableColumn, 1);
  // Cell index = row * 2 + column, so with 2 columns the last index 9 is (4, 1).
  EXPECT_EQ(figures[9].TableRow * 2 + figures[9].TableColumn, 9);
  ExpectSoundTable(figures, 2, 5);
}

TEST(CreateTableCells, DrawnBackwardsGivesTheSameCells) {
  // Corners are swapped, so creation must normalise the rectangle before cutting it.
  std::vector<stFigure> forward{Drawn(10, 30, 215, 133)};
  std::vector<stFigure> backward{Drawn(215, 133, 10, 30)};
  ASSERT_TRUE(CreateTableCells(forward, 0, Settings(2, 5), CountingNames()));
  ASSERT_TRUE(CreateTableCells(backward, 0, Settings(2, 5), CountingNames()));
  ASSERT_EQ(forward.size(), backward.size());
  for (std::size_t i = 0; i < forward.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(QRect(QPoint(forward[i].X0, forward[i].Y0), QPoint(forward[i].X1, forward[i].Y1)),
              QRect(QPoint(backward[i].X0, backward[i].Y0), QPoint(backward[i].X1, backward[i].Y1)));
    EXPECT_EQ(forward[i].TableRow, backward[i].TableRow);
    EXPECT_EQ(forward[i].TableColumn, backward[i].TableColumn);
    EXPECT_EQ(forward[i].DeltaXParent, backward[i].DeltaXParent);
    EXPECT_EQ(forward[i].DeltaYParent, backward[i].DeltaYParent);
  }
}

TEST(CreateTableCells, CountsAreKeptWithinOneToAHundred) {
  struct Case {
    int columns, rows, wantColumns, wantRows;
  };
  // Counts are clamped into 1..100 one at a time: 0 becomes 1, -7 becomes 1, 1000 becomes 100, and
  // 100 stays 100.
  for (const Case& c : {Case{0, 0, 1, 1}, Case{-7, 3, 1, 3}, Case{1000, 2, 100, 2}, Case{2, 100, 2, 100}}) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    std::vector<stFigure> figures{Drawn(0, 0, 400, 300)};
    ASSERT_TRUE(CreateTableCells(figures, 0, Settings(c.columns, c.rows), CountingNames()));
    ExpectSoundTable(figures, c.wantColumns, c.wantRows);
  }
}

TEST(CreateTableCells, ANarrowRectangleGivesZeroWidthCells) {
  // Width 3 split 5 ways is 0 per cell, so each column collapses to a line and the call still
  // succeeds.
  std::vector<stFigure> figures{Drawn(50, 50, 53, 90)};
  ASSERT_TRUE(CreateTableCells(figures, 0, Settings(5, 2), CountingNames()));
  ASSERT_EQ(figures.size(), 10u);
  for (const stFigure& f : figures) EXPECT_EQ(f.X0, f.X1);
}

TEST(CreateTableCells, NamesComeFromTheNamingRules) {
  // The first cell keeps its name; the others take the next free figure names.
  std::vector<stFigure> figures{Drawn(0, 0, 100, 100)};
  // A name already used in the formula grid counts as taken, so after the figure's own name the
  // next free number is 3.
  const FormulaGrid rows{{QStringLiteral("Фигура_2"), QString(), QString()}};
  const EditorState state;
  const EstimateLink link;
  // The naming callback sees the live figures vector, so it counts the names already in the list
  // when it picks new ones.
  auto names = [&](int count) { return UniqueFigureNames(rows, NamingScope{figures, state, link}, count); };
  ASSERT_TRUE(CreateTableCells(figures, 0, Settings(2, 2), names));
  QStringList got;
  for (const stFigure& f : figures) got << f.Name;
  EXPECT_EQ(got, (QStringList{QStringLiteral("Фигура_1"), QStringLiteral("Фигура_3"), QStringLiteral("Фигура_4"),
                              QStringLiteral("Фигура_5")}));
}

TEST(CreateTableCells, NoFigureNoTable) {
  std::vector<stFigure> figures;
  // Index 0 of an empty list is out of range, so the call fails and adds nothing.
  EXPECT_FALSE(CreateTableCells(figures, 0, Settings(2, 2), CountingNames()));
  EXPECT_TRUE(figures.empty());
}

// ---- Finding a table ----

TEST(CollectLinkedFigures, WalksParentsAndChildrenDepthFirstInListOrder) {
  // 0 <- 1 <- 2, 3 -> 1, 4 free; from 2 the walk goes up to 1, then 1's relatives in list order.
  std::vector<stFigure> figures(5);
  // Figure 4's parent is blank text that matches no Guid, so figure 4 has no relatives.
  for (int i = 0; i < 5; ++i) figures[i].Guid = QStringLiteral("G%1").arg(i);
  figures[1].GuidParent = QStringLiteral("G0");
  figures[2].GuidParent = QStringLiteral("G1");
  figures[3].GuidParent = QStringLiteral("G1");
  figures[4].GuidParent = QStringLiteral("  ");
  // From G2, the walk goes up to G1, then to G1's parent G0, and only then back to G1's other
  // child G3.
  EXPECT_EQ(CollectLinkedFigures(figures, 2),
            (std::vector<QString>{QStringLiteral("G2"), QStringLiteral("G1"), QStringLiteral("G0"), QStringLiteral("G3")}));
  EXPECT_EQ(CollectLinkedFigures(figures, 0),
            (std::vector<QString>{QStringLiteral("G0"), QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")}));
  EXPECT_EQ(CollectLinkedFigures(figures, 4), (std::vector<QString>{QStringLiteral("G4")}));
  // An index past the end or below zero gives an empty result instead of touching the vector.
  EXPECT_TRUE(CollectLinkedFigures(figures, 5).empty());
  EXPECT_TRUE(CollectLinkedFigures(figures, -1).empty());
}

TEST(CollectLinkedFigures, ACycleAndALongChainEndTheWalk) {
  std::vector<stFigure> cycle(3);
  for (int i = 0; i < 3; ++i) {
    cycle[i].Guid = QStringLiteral("C%1").arg(i);
    cycle[i].GuidParent = QStringLiteral("C%1").arg((i + 1) % 3);
  }
  // A parent loop of three figures must end after each figure has been visited once.
  EXPECT_EQ(CollectLinkedFigures(cycle, 1).size(), 3u);

  // A chain far deeper than a call stack would take.
  std::vector<stFigure> chain(200000);
  for (int i = 0; i < static_cast<int>(chain.size()); ++i) {
    chain[i].Guid = QString::number(i);
    if (i > 0) chain[i].GuidParent = QString::number(i - 1);
  }
  // Starting mid-chain must still reach all 200000 figures in both directions, which needs a walk
  // that does not recurse once per link.
  EXPECT_EQ(CollectLinkedFigures(chain, 100000).size(), chain.size());
}

TEST(FindFigureByGuid, FirstExactMatch) {
  std::vector<stFigure> figures(3);
  figures[0].Guid = QStringLiteral("A");
  figures[1].Guid = QStringLiteral("B");
  figures[2].Guid = QStringLiteral("B");
  // With two figures sharing "B", the lower index wins.
  EXPECT_EQ(FindFigureByGuid(figures, QStringLiteral("B")), 1);
  // Matching is exact: a change of case or a trailing space finds nothing.
  EXPECT_EQ(FindFigureByGuid(figures, QStringLiteral("b")), -1);
  EXPECT_EQ(FindFigureByGuid(figures, QStringLiteral("A ")), -1);
  EXPECT_EQ(FindFigureByGuid({}, QStringLiteral("A")), -1);
}

TEST(CountTable, OneMoreThanTheLargestColumnAndRow) {
  const std::vector<stFigure> figures = MakeTable(3, 4);
  for (int i = 0; i < static_cast<int>(figures.size()); ++i) {
    // Any cell of the table, not just the origin, gives the same counts.
    const TableCounts counts = CountTable(figures, i);
    EXPECT_EQ(counts.Columns, 3);
    EXPECT_EQ(counts.Rows, 4);
  }
  // An index outside the list yields zero columns.
  EXPECT_EQ(CountTable(figures, 99).Columns, 0);
}

// ---- Deleting ----

TEST(DeleteTableColumn, ColumnZeroOfThreeRenumbersMovesAndReroots) {
  std::vector<stFigure> figures = MakeTable(3, 2);
  // Guids are saved before the call because deleting renumbers and moves cells, so only the Guid
  // still identifies the same figure afterwards.
  const QString formerNextToOrigin = figures[CellAt(figures, 0, 1)].Guid;
  const QString formerLast = figures[CellAt(figures, 1, 2)].Guid;
  // Any cell of column 0 picks that column; here row 1's cell is used.
  ASSERT_TRUE(DeleteTableColumn(figures, CellAt(figures, 1, 0)));

  ExpectSoundTable(figures, 2, 2);
  const stFigure& origin = figures[CellAt(figures, 0, 0)];
  EXPECT_EQ(origin.Guid, formerNextToOrigin);
  // The former (0, 1) was at X 150 and moves left by one 50-wide column to 100.
  EXPECT_EQ(origin.X0, 100);  // moved left by the deleted width
  EXPECT_EQ(figures[CellAt(figures, 1, 1)].Guid, formerLast);
  // The former (1, 2) at X 200 becomes (1, 1) at 150.
  EXPECT_EQ(figures[CellAt(figures, 1, 1)].X0, 150);
}

TEST(DeleteTableColumn, AMiddleColumnClosesTheGap) {
  std::vector<stFigure> figures = MakeTable(3, 2);
  const QString origin = figures[0].Guid;
  ASSERT_TRUE(DeleteTableColumn(figures, CellAt(figures, 0, 1)));
  ExpectSoundTable(figures, 2, 2);
  // Deleting a column other than 0 keeps the existing origin; column 2 slides from 200 to 150.
  EXPECT_EQ(figures[CellAt(figures, 0, 0)].Guid, origin);
  EXPECT_EQ(figures[CellAt(figures, 0, 1)].X0, 150);
}

TEST(DeleteTableRow, RowZeroRenumbersMovesAndReroots) {
  std::vector<stFigure> figures = MakeTable(2, 3);
  const QString formerBelowOrigin = figures[CellAt(figures, 1, 0)].Guid;
  ASSERT_TRUE(DeleteTableRow(figures, CellAt(figures, 0, 1)));
  ExpectSoundTable(figures, 2, 2);
  // The former (1, 0) moves up by one 20-high row to Y 100 and becomes the free origin.
  EXPECT_EQ(figures[CellAt(figures, 0, 0)].Guid, formerBelowOrigin);
  EXPECT_EQ(figures[CellAt(figures, 0, 0)].Y0, 100);
  EXPECT_EQ(figures[CellAt(figures, 1, 1)].Y0, 120);
}

TEST(DeleteTableColumn, TheOnlyColumnRemovesTheTableAndNothingElse) {
  // A plain rectangle ahead of the table shows that the delete touches only the table's figures.
  std::vector<stFigure> figures{Drawn(0, 0, 10, 10)};
  figures[0].Vid = kRect;
  figures[0].Guid = QStringLiteral("other");
  figures.push_back(Drawn(100, 100, 150, 160));
  // The table is built from figure 1, so its cells are figures 1 to 3 and figure 2 is a cell in
  // the middle row.
  ASSERT_TRUE(CreateTableCells(figures, 1, Settings(1, 3), CountingNames()));
  ASSERT_EQ(figures.size(), 4u);
  ASSERT_TRUE(DeleteTableColumn(figures, 2));
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].Guid, QStringLiteral("other"));

  std::vector<stFigure> rows = MakeTable(4, 1);
  // Deleting the only row of a 4 x 1 table removes all four cells.
  ASSERT_TRUE(DeleteTableRow(rows, 2));
  EXPECT_TRUE(rows.empty());
}

TEST(DeleteTable, RemovesEveryCellAndWhatIsBoundToThem) {
  std::vector<stFigure> figures = MakeTable(2, 2);
  // A rectangle bound to a cell is one of the table's linked figures and must go with it.
  figures.push_back(BoundRectangle(figures, CellAt(figures, 1, 1), "R1"));
  stFigure loose = Drawn(500, 500, 600, 600);
  loose.Vid = kRect;
  loose.Guid = QStringLiteral("loose");
  // Inserting at the front shifts every table index up by one before CellAt is called.
  figures.insert(figures.begin(), loose);
  ASSERT_TRUE(DeleteTable(figures, CellAt(figures, 1, 0)));
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].Guid, QStringLiteral("loose"));
  // Index 3 is now past the end of the one-figure list.
  EXPECT_FALSE(DeleteTable(figures, 3));
}

// ---- Inserting ----

TEST(InsertTableColumn, LeftOfColumnZeroMakesANewOrigin) {
  std::vector<stFigure> figures = MakeTable(2, 3);
  const QString oldOrigin = figures[0].Guid;
  const QSet<QString> before = Guids(figures);
  // The call gets no settings, so the new cells' look must come from the table's existing cells.
  ASSERT_TRUE(InsertTableColumn(figures, CellAt(figures, 1, 0), TableSide::Before, CountingNames()));

  ExpectSoundTable(figures, 3, 3);
  const stFigure& origin = figures[CellAt(figures, 0, 0)];
  EXPECT_FALSE(before.contains(origin.Guid));  // the new column's top cell
  // The new column takes the 50-unit width and extends left from X 100 to 50..100.
  EXPECT_EQ(origin.X0, 50);
  EXPECT_EQ(origin.X1, 100);
  EXPECT_EQ(figures[CellAt(figures, 0, 1)].Guid, oldOrigin);
  // Inserting to the left of column 0 moves the old origin to column 1 but keeps it at X 100.
  EXPECT_EQ(figures[CellAt(figures, 0, 1)].X0, 100);  // the selected column stays where it was
  for (int r = 0; r < 3; ++r) {
    const stFigure& fresh = figures[CellAt(figures, r, 0)];
    EXPECT_EQ(fresh.PenColor, 0x0000AAu);
    EXPECT_EQ(fresh.Font, Settings(2, 3).CellFont);
    EXPECT_TRUE(fresh.Text.isEmpty());
  }
}

TEST(InsertTableColumn, EachSideGrowsOutwardAndKeepsTheSelectedColumn) {
  struct Case {
    bool column;
    TableSide side;
    int selRow, selColumn;
    int columns, rows;           // after
    // The table is 3 x 2 at (100, 100) with 50 x 20 cells; each case inserts next to the selected
    // line and pushes the outer lines away from it.
    QRect newCell;               // the new line's cell in row (column) 0
  };
  const Case cases[] = {
      {true, TableSide::Before, 0, 1, 4, 2, QRect(QPoint(100, 100), QPoint(150, 120))},
      {true, TableSide::After, 1, 1, 4, 2, QRect(QPoint(200, 100), QPoint(250, 120))},
      {true, TableSide::After, 0, 2, 4, 2, QRect(QPoint(250, 100), QPoint(300, 120))},
      {false, TableSide::Before, 1, 0, 3, 3, QRect(QPoint(100, 100), QPoint(150, 120))},
      {false, TableSide::After, 1, 2, 3, 3, QRect(QPoint(100, 140), QPoint(150, 160))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.column ? "column" : "row") << " at " << c.selRow << "," << c.selColumn);
    std::vector<stFigure> figures = MakeTable(3, 2);
    const int sel = CellAt(figures, c.selRow, c.selColumn);
    const QString selGuid = figures[sel].Guid;
    // The selected cell is looked up again by Guid below, since insertion renumbers and reorders
    // cells.
    const QPoint selAt(figures[sel].X0, figures[sel].Y0);
    const bool ok = c.column ? InsertTableColumn(figures, sel, c.side, CountingNames())
                             : InsertTableRow(figures, sel, c.side, CountingNames());
    ASSERT_TRUE(ok);
    ExpectSoundTable(figures, c.columns, c.rows);
    const int s = FindFigureByGuid(figures, selGuid);
    EXPECT_EQ(QPoint(figures[s].X0, figures[s].Y0), selAt);
    // The new line's index: Before takes the selected index and pushes the selected line up by
    // one, After takes index + 1.
    const int line = c.column ? (c.side == TableSide::Before ? c.selColumn : c.selColumn + 1)
                              : (c.side == TableSide::Before ? c.selRow : c.selRow + 1);
    const stFigure& fresh = c.column ? figures[CellAt(figures, 0, line)] : figures[CellAt(figures, line, 0)];
    EXPECT_EQ(QRect(QPoint(fresh.X0, fresh.Y0), QPoint(fresh.X1, fresh.Y1)), c.newCell);
  }
}

TEST(InsertTableColumn, ANonCellChangesNothing) {
  std::vector<stFigure> figures = MakeTable(2, 2);
  // Figure 4 is the bound rectangle, not a cell, so every command below must refuse it.
  figures.push_back(BoundRectangle(figures, 0, "R1"));
  const std::vector<stFigure> before = figures;
  EXPECT_FALSE(InsertTableColumn(figures, 4, TableSide::After, CountingNames()));
  EXPECT_FALSE(InsertTableRow(figures, 17, TableSide::After, CountingNames()));
  EXPECT_FALSE(DeleteTableColumn(figures, 4));
  EXPECT_FALSE(DeleteTableRow(figures, -1));
  // Comparing the full vector proves the failed calls left every field unchanged.
  EXPECT_EQ(figures, before);
}

// ---- Dragging borders ----

TEST(RelayoutTableEdges, RightMarkOfColumnOneMovesTheBorderToColumnTwo) {
  std::vector<stFigure> figures = MakeTable(3, 3);
  const int cell = CellAt(figures, 1, 1);
  // The drag step has moved only the grabbed cell; relayout must spread the edge to its column and
  // to the next column.
  figures[cell].X1 += 15;  // what the drag step did to the grabbed cell
  ASSERT_TRUE(RelayoutTableEdges(figures, cell, HitCode::Mark3));
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(figures[CellAt(figures, r, 1)].X0, 150);
    // Column 1 widens from 150..200 to 150..215, and column 2 keeps its right edge 250, so it
    // narrows to 215..250.
    EXPECT_EQ(figures[CellAt(figures, r, 1)].X1, 215);
    EXPECT_EQ(figures[CellAt(figures, r, 2)].X0, 215);
    EXPECT_EQ(figures[CellAt(figures, r, 2)].X1, 250);
    // Column 0 is not next to the moved edge and keeps its right edge at 150.
    EXPECT_EQ(figures[CellAt(figures, r, 0)].X1, 150);
  }
  ExpectSoundTable(figures, 3, 3);
}

TEST(RelayoutTableEdges, EveryMarkCarriesItsEdges) {
  struct Case {
    HitCode mode;
    int dx0, dy0, dx1, dy1;  // the drag's change to the grabbed cell (1, 1)
  };
  // Judging by the checks below, marks 2 to 5 move the left, right, top or bottom edge, and marks
  // 6 to 9 move two edges at once from a corner.
  const Case cases[] = {
      {HitCode::Mark2, -7, 0, 0, 0}, {HitCode::Mark3, 0, 0, 9, 0},  {HitCode::Mark4, 0, -4, 0, 0},
      {HitCode::Mark5, 0, 0, 0, 6},  {HitCode::Mark6, 3, 2, 0, 0},  {HitCode::Mark7, 0, -3, 5, 0},
      {HitCode::Mark8, -2, 0, 0, 4}, {HitCode::Mark9, 0, 0, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    std::vector<stFigure> figures = MakeTable(3, 3);
    const int cell = CellAt(figures, 1, 1);
    stFigure& f = figures[cell];
    f.X0 += c.dx0;
    f.Y0 += c.dy0;
    f.X1 += c.dx1;
    f.Y1 += c.dy1;
    ASSERT_TRUE(RelayoutTableEdges(figures, cell, c.mode));
    ExpectSoundTable(figures, 3, 3);
    // Checks are made on other cells of the grabbed cell's row and column, so the change must
    // reach the whole line.
    EXPECT_EQ(figures[CellAt(figures, 0, 1)].X0, 150 + c.dx0);
    EXPECT_EQ(figures[CellAt(figures, 2, 1)].X1, 200 + c.dx1);
    EXPECT_EQ(figures[CellAt(figures, 1, 0)].Y0, 120 + c.dy0);
    EXPECT_EQ(figures[CellAt(figures, 1, 2)].Y1, 140 + c.dy1);
  }
}

TEST(RelayoutTableEdges, TheFirstColumnsLeftEdgeKeepsOffsetsTrue) {
  // The origin itself moves; offsets must be those from where it now stands.
  std::vector<stFigure> figures = MakeTable(2, 2);
  const int cell = CellAt(figures, 1, 0);
  // Pulling the left edge of column 0 moves the origin's X0 from 100 to 80.
  figures[cell].X0 -= 20;
  figures[cell].Y0 -= 0;
  // Each bound cell's offset must be measured again from the origin's new corner; ExpectSoundTable
  // checks this.
  ASSERT_TRUE(RelayoutTableEdges(figures, cell, HitCode::Mark8));
  EXPECT_EQ(figures[CellAt(figures, 0, 0)].X0, 80);
  ExpectSoundTable(figures, 2, 2);
}

TEST(TableCellDragStep, ACellTurnedInsideOutIsPutBack) {
  std::vector<stFigure> figures = MakeTable(3, 1);
  const int cell = CellAt(figures, 0, 1);
  // Snapshots of the cell and the whole table, so the test can check that a rejected step restores
  // the cell to what it was before the drag.
  const stFigure before = figures[cell];
  const std::vector<stFigure> table = figures;
  // Right edge one unit left of the left edge: the cell is turned inside out.
  figures[cell].X1 = figures[cell].X0 - 1;
  EXPECT_FALSE(TableCellDragStep(figures, cell, HitCode::Mark3, before));
  EXPECT_EQ(figures, table);

  figures[cell].X1 = figures[cell].X0;  // zero width is allowed
  EXPECT_TRUE(TableCellDragStep(figures, cell, HitCode::Mark3, before));
  // A zero-width cell at X 150 makes column 2 start at 150.
  EXPECT_EQ(figures[CellAt(figures, 0, 2)].X0, 150);
}

// ---- Figures the user bound to cells ----

// Reading order over the cells, whatever order the list holds them in; figures bound to a cell
// are no stops, and a figure that is no cell has no neighbours.
TEST(NeighbourTableCell, GoesInReadingOrderAndStopsAtTheEnds) {
  std::vector<stFigure> figures = MakeTable(3, 2);
  // The origin stays first and the other five cells are reversed, so the walk must sort by row and
  // column, not follow list order.
  std::reverse(figures.begin() + 1, figures.end());  // the list order no longer the reading order
  figures.push_back(BoundRectangle(figures, CellAt(figures, 0, 2), "R1"));
  const std::pair<int, int> order[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
  for (std::size_t k = 0; k < std::size(order); ++k) {
    const int here = CellAt(figures, order[k].first, order[k].second);
    // Past the last cell in reading order the forward step gives -1; before the first, the
    // backward step does too.
    const int next = k + 1 < std::size(order) ? CellAt(figures, order[k + 1].first, order[k + 1].second) : -1;
    const int prev = k > 0 ? CellAt(figures, order[k - 1].first, order[k - 1].second) : -1;
    EXPECT_EQ(NeighbourTableCell(figures, here, true), next) << k;
    EXPECT_EQ(NeighbourTableCell(figures, here, false), prev) << k;
  }
  const int bound = static_cast<int>(figures.size()) - 1;
  // The bound rectangle is the last figure; it is not a cell, so it has no neighbour.
  EXPECT_EQ(NeighbourTableCell(figures, bound, true), -1);
  EXPECT_EQ(NeighbourTableCell(figures, -1, true), -1);
  EXPECT_EQ(NeighbourTableCell(figures, bound + 1, false), -1);
}

TEST(TablePropertiesAndBoundFigures, BoundRectangleIsRecolouredAndRemovedWithTheTable) {
  std::vector<stFigure> figures = MakeTable(2, 2);
  figures.push_back(BoundRectangle(figures, CellAt(figures, 1, 1), "R1"));
  // Counts of 0 are passed along with the look; only colours, width and font are checked.
  TableSettings look = Settings(0, 0);
  look.CellBackgroundColor = 0xABCDEF;
  look.CellBorderColor = 0x010203;
  look.CellBorderWidth = 5;
  look.CellFont.Name = QStringLiteral("Liberation Serif");
  ASSERT_TRUE(ApplyTableProperties(figures, CellAt(figures, 0, 1), look));
  // The loop covers the bound rectangle too, so the new look reaches every linked figure and not
  // only the cells.
  for (const stFigure& f : figures) {
    EXPECT_EQ(f.BrushColor, 0xABCDEFu);
    EXPECT_EQ(f.PenColor, 0x010203u);
    EXPECT_EQ(f.PenWidth, 5);
    EXPECT_EQ(f.Font.Name, QStringLiteral("Liberation Serif"));
  }
  // A second call with the same look returns false because no value changes.
  EXPECT_FALSE(ApplyTableProperties(figures, 0, look));  // nothing left to change
  ASSERT_TRUE(DeleteTable(figures, 0));
  EXPECT_TRUE(figures.empty());
}

TEST(TablePropertiesAndBoundFigures, BoundFiguresGoWithTheirCellInColumnAndRowCommands) {
  std::vector<stFigure> figures = MakeTable(3, 3);
  // One rectangle is bound to the origin and one to the last cell, to follow both through
  // renumbering.
  figures.push_back(BoundRectangle(figures, 0, "ON-ORIGIN"));
  figures.push_back(BoundRectangle(figures, CellAt(figures, 2, 2), "ON-LAST"));
  const int onLastX = figures.back().X0;

  ASSERT_TRUE(DeleteTableColumn(figures, CellAt(figures, 2, 0)));
  EXPECT_EQ(FindFigureByGuid(figures, QStringLiteral("ON-ORIGIN")), -1);
  const int r = FindFigureByGuid(figures, QStringLiteral("ON-LAST"));
  ASSERT_GE(r, 0);
  // Column 0 is deleted, so ON-LAST moves left by one 50-unit column along with its cell.
  EXPECT_EQ(figures[r].X0, onLastX - 50);
  // It stays bound to the same cell, which is now numbered (2, 1).
  EXPECT_EQ(figures[r].GuidParent, figures[CellAt(figures, 2, 1)].Guid);
  ExpectSoundTable(figures, 2, 3);

  // A rectangle bound to the origin never becomes the origin itself.
  figures.push_back(BoundRectangle(figures, CellAt(figures, 0, 0), "ON-NEW-ORIGIN"));
  ASSERT_TRUE(InsertTableColumn(figures, CellAt(figures, 0, 0), TableSide::After, CountingNames()));
  ExpectSoundTable(figures, 3, 3);
  const int bound = FindFigureByGuid(figures, QStringLiteral("ON-NEW-ORIGIN"));
  // Inserting keeps the rectangle bound to the origin cell and never makes the rectangle the free
  // origin.
  EXPECT_EQ(figures[bound].GuidParent, figures[CellAt(figures, 0, 0)].Guid);
  // Deleting row 0 removes the origin and the figures bound to it, while ON-LAST in the last row
  // survives.
  ASSERT_TRUE(DeleteTableRow(figures, CellAt(figures, 0, 2)));
  EXPECT_EQ(FindFigureByGuid(figures, QStringLiteral("ON-NEW-ORIGIN")), -1);
  EXPECT_GE(FindFigureByGuid(figures, QStringLiteral("ON-LAST")), 0);
  ExpectSoundTable(figures, 3, 2);
}

TEST(RerootTable, OriginRemovedElsewhereAndUnknownOrigins) {
  std::vector<stFigure> figures = MakeTable(2, 2);
  const QString old = figures[0].Guid;
  // Removing the origin directly leaves its cells bound to a Guid no figure has.
  figures.erase(figures.begin());
  // Nothing sits at (0, 0) any more: no new origin.
  EXPECT_FALSE(RerootTable(figures, old));
  EXPECT_FALSE(RerootTable(figures, QStringLiteral("missing")));
  EXPECT_FALSE(RerootTable(figures, QString()));
  // Figure 0 is now the former (0, 1), the second cell created; moving it to column 0 gives the
  // table a cell at (0, 0).
  figures[0].TableColumn = 0;  // the former (0, 1) now at (0, 0)
  EXPECT_TRUE(RerootTable(figures, old));
  // The new origin is freed and the two other cells are rebound to it.
  EXPECT_TRUE(figures[0].GuidParent.isEmpty());
  EXPECT_EQ(figures[1].GuidParent, figures[0].Guid);
  EXPECT_EQ(figures[2].GuidParent, figures[0].Guid);
}

// ---- Damaged files ----

class DamagedTable : public ::testing::Test {
 protected:
  void SetUp() override {
    EditorState state;
    FormulaGrid rows;
    // The fixture directory comes from a build-time macro, and the file must hold exactly the 14
    // figures the tests below count on.
    ASSERT_TRUE(LoadShemaFile(QStringLiteral(KORVAN_FIXTURES_DIR "/damaged_table.kvn"), scene_, rows, state));
    ASSERT_EQ(scene_.Figures.size(), 14u);
  }
  // Every test copies scene_.Figures before editing, so each command starts from the file as
  // loaded.
  stScena scene_;
};

// A mouse step never carries an edge past the coordinate range, whatever the file held.
int Nudged(int v, int by) { return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) + by, INT_MIN, INT_MAX)); }

TEST_F(DamagedTable, EveryCommandOnEveryFigureEndsAndKeepsTheListWhole) {
  using Command = std::function<bool(std::vector<stFigure>&, int)>;
  // A std::map runs the commands in name order, so a failure always shows up at the same point.
  const std::map<std::string, Command> commands{
      {"collect", [](auto& f, int i) { return !CollectLinkedFigures(f, i).empty(); }},
      {"count", [](auto& f, int i) { return CountTable(f, i).Columns > 0; }},
      {"properties", [](auto& f, int i) { return ApplyTableProperties(f, i, Settings(1, 1)); }},
      {"delete table", [](auto& f, int i) { return DeleteTable(f, i); }},
      {"delete column", [](auto& f, int i) { return DeleteTableColumn(f, i); }},
      {"delete row", [](auto& f, int i) { return DeleteTableRow(f, i); }},
      {"insert left", [](auto& f, int i) { return InsertTableColumn(f, i, TableSide::Before, CountingNames()); }},
      {"insert right", [](auto& f, int i) { return InsertTableColumn(f, i, TableSide::After, CountingNames()); }},
      {"insert above", [](auto& f, int i) { return InsertTableRow(f, i, TableSide::Before, CountingNames()); }},
      {"insert below", [](auto& f, int i) { return InsertTableRow(f, i, TableSide::After, CountingNames()); }},
      {"drag right", [](auto& f, int i) { f[i].X1 = Nudged(f[i].X1, 5); return RelayoutTableEdges(f, i, HitCode::Mark3); }},
      {"drag top left", [](auto& f, int i) {
         // Both corner edges move at once before the top-left relayout.
         f[i].X0 = Nudged(f[i].X0, -5);
         f[i].Y0 = Nudged(f[i].Y0, -3);
         return RelayoutTableEdges(f, i, HitCode::Mark6);
       }},
      {"reroot", [](auto& f, int i) { return RerootTable(f, f[i].Guid); }},
  };
  const int n = static_cast<int>(scene_.Figures.size());
  for (const auto& [name, command] : commands) {
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(testing::Message() << name << " on figure " << i + 1);
      // A fresh copy for each command and figure, so one command's damage never reaches the next
      // run.
      std::vector<stFigure> figures = scene_.Figures;
      // The result is ignored: only termination and the list's shape are checked, whatever the
      // command returns.
      command(figures, i);
      // At most one new line of cells per table row or column present.
      EXPECT_LE(figures.size(), 2u * n);
      // Every figure kept its identity text; nothing was left half made.
      for (const stFigure& f : figures) EXPECT_FALSE(f.Guid.isEmpty());
    }
  }
}

TEST_F(DamagedTable, WalksStayWithinTheirGroup) {
  const std::vector<stFigure>& f = scene_.Figures;
  // The cycle C1 <-> C2 with C3 under C2.
  EXPECT_EQ(CollectLinkedFigures(f, 9).size(), 3u);
  // Bound to itself.
  EXPECT_EQ(CollectLinkedFigures(f, 12), std::vector<QString>{f[12].Guid});
  // A parent that does not exist: alone.
  EXPECT_EQ(CollectLinkedFigures(f, 6), std::vector<QString>{f[6].Guid});
  // A Guid used by two cells: both belong to the table.
  EXPECT_EQ(CollectLinkedFigures(f, 0).size(), 9u);
  // The far-out cell does not blow up the counts.
  const TableCounts counts = CountTable(f, 0);
  // The counts come from a table whose far-out cell sits at a negative column; the expected values
  // are fixed here.
  EXPECT_EQ(counts.Rows, 100);
  EXPECT_EQ(counts.Columns, 4);
}

TEST_F(DamagedTable, DuplicatesAndGapsAreHandledAsTheyCome) {
  // Deleting row 2 removes both cells at (2, 0) and the one at (2, 1).
  std::vector<stFigure> figures = scene_.Figures;
  // Figure 3 lies in row 2, so the whole row goes: 14 - 3 = 11 figures.
  ASSERT_TRUE(DeleteTableRow(figures, 3));
  EXPECT_EQ(figures.size(), 11u);
  // Inserting a column right of column 0 copies rows 0, 1 and 2 of it (one per row), not the
  // far-out cell at a negative column.
  figures = scene_.Figures;
  ASSERT_TRUE(InsertTableColumn(figures, 0, TableSide::After, CountingNames()));
  // Three new cells, one for each of rows 0..2, are appended at indexes 14 to 16.
  EXPECT_EQ(figures.size(), 17u);
  for (std::size_t i = 14; i < figures.size(); ++i) {
    EXPECT_EQ(figures[i].TableColumn, 1);
    EXPECT_EQ(figures[i].TableRow, static_cast<int>(i) - 14);
  }
  // The widest cell moved right as far as the numbers go.
  EXPECT_EQ(figures[8].X1, INT32_MAX);
  EXPECT_EQ(figures[8].X0, INT32_MIN + 50);
  // A table bound in a cycle: its cell at (0, 0) becomes the free origin.
  figures = scene_.Figures;
  // Figure 11 belongs to the table bound in the loop; one new cell is appended for its single
  // column.
  ASSERT_TRUE(InsertTableRow(figures, 11, TableSide::After, CountingNames()));
  ASSERT_EQ(figures.size(), 15u);
  EXPECT_EQ(figures[14].TableRow, 2);
  // The new row 2 cell is bound to figure 9, the cell at (0, 0) that becomes the free origin.
  EXPECT_EQ(figures[14].GuidParent, figures[9].Guid);
  EXPECT_TRUE(figures[9].GuidParent.isEmpty());  // the cycle is broken at the cell at (0, 0)
  // The walk from figure 9 now reaches its three former members plus the new cell.
  EXPECT_EQ(CollectLinkedFigures(figures, 9).size(), 4u);
}

TEST(TableInSchemeFile, ATableEditedIsSavedAndLoadedIntact) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  stScena scene;
  scene.Figures = MakeTable(3, 2);
  // Inserting before column 0 replaces the origin, so saving must keep the new origin and its
  // bonds.
  ASSERT_TRUE(InsertTableColumn(scene.Figures, CellAt(scene.Figures, 0, 0), TableSide::Before, CountingNames()));
  scene.Figures[CellAt(scene.Figures, 1, 2)].Text = QStringLiteral("Площадь 12 м²");
  for (stFigure& f : scene.Figures) f.Selected = false;
  const EditorState state;
  const FormulaGrid rows{{QStringLiteral("Формула_1"), QString(), QString()}};
  const QString path = dir.filePath(QStringLiteral("table.kvn"));
  // "²" is outside Windows-1251: the save refuses it rather than altering it.
  EXPECT_FALSE(SaveShemaFile(path, scene, rows, state));
  scene.Figures[CellAt(scene.Figures, 1, 2)].Text = QStringLiteral("Площадь 12 кв. м");
  ASSERT_TRUE(SaveShemaFile(path, scene, rows, state));

  stScena loaded;
  FormulaGrid loadedRows;
  EditorState loadedState;
  ASSERT_TRUE(LoadShemaFile(path, loaded, loadedRows, loadedState));
  // The whole vector is compared, so every saved figure field must survive the round trip.
  EXPECT_EQ(loaded.Figures, scene.Figures);
  ExpectSoundTable(loaded.Figures, 4, 2);
}

TEST(TableCommandsScale, AHundredByAHundredTableIsMadeAndEdited) {
  // 3000 / 100 = 30 wide and 2000 / 100 = 20 high per cell, giving 10000 cells.
  std::vector<stFigure> figures{Drawn(0, 0, 3000, 2000)};
  ASSERT_TRUE(CreateTableCells(figures, 0, Settings(100, 100), CountingNames()));
  ASSERT_EQ(figures.size(), 10000u);
  ASSERT_TRUE(InsertTableColumn(figures, CellAt(figures, 50, 50), TableSide::After, CountingNames()));
  ASSERT_TRUE(DeleteTableRow(figures, CellAt(figures, 0, 0)));
  // One column is added and one row removed: 101 x 99.
  ExpectSoundTable(figures, 101, 99);
}

}  // namespace
}  // namespace korvan
