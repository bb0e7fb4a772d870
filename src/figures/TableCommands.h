#pragma once
// The table figure: a table is a group of Table cells, the cell at row 0, column 0 (the origin)
// free, every other cell bound to it with its offsets. There is no table record; a table is found
// by walking the bindings from one of its cells. The commands work on a figure list, take the index
// of the selected cell and say whether they changed anything, so the caller can push an undo
// snapshot before and drop it again when nothing changed.
//
// Figures bound to a cell by the user belong to its table: they are recoloured by the properties
// and removed with the table. In column and row commands such a figure goes with the cell it hangs
// on (removed with it, moved with it); the column and row numbers only count for cells.
//
// Every walk over bindings keeps a visited set and touches each figure at most once, so damaged
// files (missing or duplicate cells, parents that do not exist, bindings in a cycle) never make a
// command loop or fail; indices out of range make a command change nothing.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "model/Figure.h"

namespace korvan {

// Cell counts accepted by the table dialog and by CreateTableCells.
inline constexpr int kMinTableCount = 1;
inline constexpr int kMaxTableCount = 100;
// Border widths the table dialog accepts.
inline constexpr int kMinTableBorderWidth = 1;
inline constexpr int kMaxTableBorderWidth = 100;

// What the table dialog gives: counts and the look of every cell.
struct TableSettings {
  int ColumnCount = 0;
  int RowCount = 0;
  ColorRef CellBackgroundColor = 0xFFFFFF;
  ColorRef CellBorderColor = 0;
  int CellBorderWidth = 1;
  stFont CellFont;
  friend bool operator==(const TableSettings&, const TableSettings&) = default;
};

// Gives count new, distinct figure names (the editor passes UniqueFigureNames over the scene).
using NewFigureNames = std::function<QStringList(int count)>;

// Index of the first figure whose Guid is exactly guid, -1 if none.
int FindFigureByGuid(const std::vector<stFigure>& figures, const QString& guid);

// The Guids of figures[index] and of every figure connected to it by parent links in either
// direction, depth first, each figure visited before the figures found from it in list order.
// Each figure appears once (a Guid used by two figures of a damaged file appears twice).
std::vector<QString> CollectLinkedFigures(const std::vector<stFigure>& figures, int index);

// Cuts figures[index] (freshly drawn) into settings' columns x rows equal cells of integer size:
// the figure becomes the origin, normalised and shrunk to the first cell; the other cells are
// appended row by row, bound to it. Counts are taken within 1..100. False when index is no figure.
bool CreateTableCells(std::vector<stFigure>& figures, int index, const TableSettings& settings,
                      const NewFigureNames& newNames);

// After the origin oldOriginGuid was removed or displaced: the cell now at row 0, column 0 among
// the old origin and its children becomes the origin, free; the old origin's children are bound
// to it with new offsets, and the old origin, if it remains, too.
bool RerootTable(std::vector<stFigure>& figures, const QString& oldOriginGuid);

// Columns and rows of the table of figures[index] as the properties dialog shows them (1 + the
// largest column and row among its cells), each within 1..100. {0, 0} when index is no figure.
struct TableCounts {
  int Columns = 0;
  int Rows = 0;
};
TableCounts CountTable(const std::vector<stFigure>& figures, int index);

// The cell that Tab (forward) or Shift+Tab reaches from the cell figures[index]: cells in reading
// order, row by row from the top and left to right within a row. -1 past either end, or when
// index is no cell. Figures bound to cells are no stops.
int NeighbourTableCell(const std::vector<stFigure>& figures, int index, bool forward);

// Gives every figure of the table of figures[index] the border colour and width, background and
// font of settings (counts are not used).
bool ApplyTableProperties(std::vector<stFigure>& figures, int index, const TableSettings& settings);

// Removes every figure of the table of figures[index].
bool DeleteTable(std::vector<stFigure>& figures, int index);

// Removes the column (row) of the cell figures[index] with what hangs on its cells; the columns
// (rows) after it are renumbered and close the gap. Removing column (row) 0 makes the cell now at
// row 0, column 0 the origin. Removing the only column (row) removes the table.
bool DeleteTableColumn(std::vector<stFigure>& figures, int index);
bool DeleteTableRow(std::vector<stFigure>& figures, int index);

enum class TableSide { Before, After };  // left / above, right / below

// Inserts a column (row) of the selected cell's width (height) beside the cell's column (row),
// copying the look of that column's (row's) cells. Columns before a left insertion (rows before an
// upper one) move outwards; the selected column stays in place.
bool InsertTableColumn(std::vector<stFigure>& figures, int index, TableSide side,
                       const NewFigureNames& newNames);
bool InsertTableRow(std::vector<stFigure>& figures, int index, TableSide side,
                    const NewFigureNames& newNames);

// After the mark mode of cell figures[index] was dragged: the edges the mark moves are carried to
// the whole column (row) and to the neighbouring column (row), and the cells' offsets follow.
bool RelayoutTableEdges(std::vector<stFigure>& figures, int index, HitCode mode);

// One drag step of a cell's mark, after the drag arithmetic moved its corners: a cell turned inside
// out (X1 < X0 or Y1 < Y0) is put back to before, and false is returned; otherwise the table is
// laid out again by RelayoutTableEdges.
bool TableCellDragStep(std::vector<stFigure>& figures, int index, HitCode mode, const stFigure& before);

}  // namespace korvan
