#include "figures/TableCommands.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <tuple>
#include <cstdint>
#include <map>
#include <utility>

#include "support/Guid.h"

namespace korvan {
namespace {

// Coordinates and numbers of a damaged file may sit at the ends of the int range; arithmetic on
// them saturates instead of overflowing.
std::int32_t Sat(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}
std::int32_t Add(std::int64_t a, std::int64_t b) { return Sat(a + b); }
std::int32_t Sub(std::int64_t a, std::int64_t b) { return Sat(a - b); }

bool IsBlank(const QString& s) { return s.trimmed().isEmpty(); }
bool IsCell(const stFigure& f) { return f.Is(FigureKind::Table); }
bool ValidIndex(const std::vector<stFigure>& figures, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < figures.size();
}

template <typename T>
void Assign(T& field, T value, bool& changed) {
  if (field != value) {
    field = value;
    changed = true;
  }
}

// Who is bound to whom, looked up once per command instead of rescanning the list per figure.
struct BindingIndex {
  QHash<QString, std::vector<int>> byGuid;      // figures with that Guid, in list order
  QHash<QString, std::vector<int>> byParent;    // figures bound to that Guid, in list order

  explicit BindingIndex(const std::vector<stFigure>& figures) {
    for (int i = 0; i < static_cast<int>(figures.size()); ++i) {
      byGuid[figures[i].Guid].push_back(i);
      if (!IsBlank(figures[i].GuidParent)) byParent[figures[i].GuidParent].push_back(i);
    }
  }
  int First(const QString& guid) const {
    const auto it = byGuid.constFind(guid);
    return it == byGuid.constEnd() || it->empty() ? -1 : it->front();
  }
};

// The figures of the table of figures[index], as indices in collection order: depth first, a
// figure's children and parents taken together in list order. The walk keeps its own stack, so a
// long chain of bindings in a damaged file cannot exhaust the call stack.
std::vector<int> CollectIndices(const std::vector<stFigure>& figures, int index) {
  std::vector<int> out;
  if (!ValidIndex(figures, index)) return out;
  const BindingIndex links(figures);
  // Visited by position, not by Guid: a Guid used twice in a damaged file must not hide the
  // second figure from its table.
  std::vector<bool> visited(figures.size(), false);

  struct Frame {
    std::vector<int> next;  // neighbours still to visit, in list order
    std::size_t pos = 0;
  };
  std::vector<Frame> stack;
  auto enter = [&](int i) {
    const stFigure& f = figures[i];
    if (visited[i]) return;
    visited[i] = true;
    out.push_back(i);
    Frame frame;
    const std::vector<int> none;
    const auto c = links.byParent.constFind(f.Guid);
    const std::vector<int>& children = c == links.byParent.constEnd() ? none : *c;
    const std::vector<int>* parents = &none;
    if (!IsBlank(f.GuidParent)) {
      const auto p = links.byGuid.constFind(f.GuidParent);
      if (p != links.byGuid.constEnd()) parents = &*p;
    }
    std::set_union(children.begin(), children.end(), parents->begin(), parents->end(),
                   std::back_inserter(frame.next));
    stack.push_back(std::move(frame));
  };

  enter(index);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.pos >= top.next.size()) {
      stack.pop_back();
      continue;
    }
    enter(top.next[top.pos++]);  // may grow the stack; top is not used afterwards
  }
  return out;
}

// The origin among the collected figures: the first cell at row 0, column 0; -1 if none.
int FindOrigin(const std::vector<stFigure>& figures, const std::vector<int>& table) {
  for (int i : table)
    if (IsCell(figures[i]) && figures[i].TableColumn == 0 && figures[i].TableRow == 0) return i;
  return -1;
}

// For each collected figure, the cell it goes with: a cell with itself, another figure with the
// first collected cell up its chain of parents (-1 if its chain reaches none).
QHash<int, int> AnchorCells(const std::vector<stFigure>& figures, const std::vector<int>& table) {
  QSet<int> inTable(table.begin(), table.end());
  const BindingIndex links(figures);
  QHash<int, int> anchor;
  for (int i : table) {
    if (IsCell(figures[i])) {
      anchor[i] = i;
      continue;
    }
    int found = -1;
    QSet<int> seen{i};
    for (int p = links.First(figures[i].GuidParent); p >= 0 && !seen.contains(p) && inTable.contains(p);
         p = IsBlank(figures[p].GuidParent) ? -1 : links.First(figures[p].GuidParent)) {
      seen.insert(p);
      if (IsCell(figures[p])) {
        found = p;
        break;
      }
    }
    anchor[i] = found;
  }
  return anchor;
}

void MoveFigure(stFigure& f, std::int64_t dx, std::int64_t dy) {
  f.X0 = Add(f.X0, dx);
  f.X1 = Add(f.X1, dx);
  f.Y0 = Add(f.Y0, dy);
  f.Y1 = Add(f.Y1, dy);
  for (QPoint& p : f.Points) p = QPoint(Add(p.x(), dx), Add(p.y(), dy));
}

void RemoveMarked(std::vector<stFigure>& figures, const std::vector<bool>& remove) {
  std::size_t w = 0;
  for (std::size_t r = 0; r < figures.size(); ++r) {
    if (remove[r]) continue;
    if (w != r) figures[w] = std::move(figures[r]);
    ++w;
  }
  figures.resize(w);
}

// A new cell: a fresh figure of kind Table with the look given.
stFigure NewCell(const QString& name, ColorRef pen, int penWidth, std::uint8_t penStyle, ColorRef brush,
                 std::uint8_t brushStyle, const stFont& font) {
  stFigure c;
  c.Guid = NewGuidText();
  c.Name = name;
  c.Vid = static_cast<std::uint8_t>(FigureKind::Table);
  c.ShowStrelki = false;
  c.PenColor = pen;
  c.PenWidth = penWidth;
  c.PenStyle = penStyle;
  c.BrushColor = brush;
  c.BrushStyle = brushStyle;
  c.Font = font;
  return c;
}

// The two axes of a table, so columns and rows share one implementation.
struct Axis {
  std::int32_t stFigure::*index;  // TableColumn or TableRow
  std::int32_t stFigure::*lo;     // X0 or Y0
  std::int32_t stFigure::*hi;     // X1 or Y1
  std::int32_t stFigure::*delta;  // DeltaXParent or DeltaYParent
  int dx, dy;                     // unit move along the axis
};
const Axis kColumns{&stFigure::TableColumn, &stFigure::X0, &stFigure::X1, &stFigure::DeltaXParent, 1, 0};
const Axis kRows{&stFigure::TableRow, &stFigure::Y0, &stFigure::Y1, &stFigure::DeltaYParent, 0, 1};

bool DeleteLine(std::vector<stFigure>& figures, int index, const Axis& axis) {
  if (!ValidIndex(figures, index) || !IsCell(figures[index])) return false;
  const std::vector<int> table = CollectIndices(figures, index);
  const int originIdx = FindOrigin(figures, table);
  const QString originGuid = originIdx >= 0 ? figures[originIdx].Guid : QString();
  const int originLo = originIdx >= 0 ? figures[originIdx].*axis.lo : 0;
  const stFigure& sel = figures[index];
  const int k = sel.*axis.index;
  const std::int64_t w = std::int64_t{sel.*axis.hi} - sel.*axis.lo;

  const QHash<int, int> anchor = AnchorCells(figures, table);
  std::vector<bool> remove(figures.size(), false);
  QSet<int> shifted;
  for (int i : table) {
    const int a = anchor.value(i, -1);
    if (a < 0) continue;
    if (figures[a].*axis.index == k) {
      remove[i] = true;
    } else if (figures[a].*axis.index > k) {
      shifted.insert(i);
    }
  }
  for (int i : shifted) {
    stFigure& f = figures[i];
    MoveFigure(f, -w * axis.dx, -w * axis.dy);
    if (IsCell(f)) {
      f.*axis.index = Sub(f.*axis.index, 1);
      f.*axis.delta = Sub(f.*axis.lo, originLo);
    }
  }
  const bool originRemoved = originIdx >= 0 && remove[originIdx];
  RemoveMarked(figures, remove);
  if (originRemoved) RerootTable(figures, originGuid);
  return true;
}

bool InsertLine(std::vector<stFigure>& figures, int index, TableSide side, const NewFigureNames& newNames,
                const Axis& axis, const Axis& across) {
  if (!ValidIndex(figures, index) || !IsCell(figures[index])) return false;
  const std::vector<int> table = CollectIndices(figures, index);
  const stFigure& sel = figures[index];
  const int k = sel.*axis.index;
  const std::int64_t w = std::int64_t{sel.*axis.hi} - sel.*axis.lo;

  // One template per line across, the first collected cell of that line in the selected line.
  std::map<int, int> templates;  // line across -> figure
  for (int i : table) {
    const stFigure& f = figures[i];
    if (IsCell(f) && f.*axis.index == k && f.*across.index >= 0) templates.try_emplace(f.*across.index, i);
  }
  if (templates.empty()) return false;
  std::vector<stFigure> copies;
  for (const auto& [line, i] : templates) copies.push_back(figures[i]);

  const int originIdx = FindOrigin(figures, table);
  const QString originGuid = originIdx >= 0 ? figures[originIdx].Guid : QString();
  const int originX = originIdx >= 0 ? figures[originIdx].X0 : 0;
  const int originY = originIdx >= 0 ? figures[originIdx].Y0 : 0;

  const QHash<int, int> anchor = AnchorCells(figures, table);
  const bool before = side == TableSide::Before;
  QSet<int> moved;
  for (int i : table) {
    const int a = anchor.value(i, -1);
    if (a < 0) continue;
    const int line = figures[a].*axis.index;
    if (before ? line < k : line > k) moved.insert(i);
  }
  for (int i : table) {
    stFigure& f = figures[i];
    const std::int64_t step = before ? -w : w;
    if (moved.contains(i)) MoveFigure(f, step * axis.dx, step * axis.dy);
    if (!IsCell(f)) continue;
    if (before ? f.*axis.index >= k : f.*axis.index > k) f.*axis.index = Add(f.*axis.index, 1);
  }

  const QStringList names = newNames ? newNames(static_cast<int>(copies.size())) : QStringList();
  for (std::size_t n = 0; n < copies.size(); ++n) {
    const stFigure& t = copies[n];
    stFigure c = NewCell(names.value(static_cast<int>(n)), t.PenColor, t.PenWidth, t.PenStyle, t.BrushColor,
                         t.BrushStyle, t.Font);
    c.X0 = t.X0;
    c.Y0 = t.Y0;
    c.X1 = t.X1;
    c.Y1 = t.Y1;
    c.*axis.lo = before ? Sub(t.*axis.lo, w) : t.*axis.hi;
    c.*axis.hi = Add(c.*axis.lo, w);
    c.*axis.index = before ? k : Add(k, 1);
    c.*across.index = t.*across.index;
    // Without an origin (a damaged table) the new cell hangs on its template, so it stays part of
    // the table.
    c.GuidParent = originIdx >= 0 ? originGuid : t.Guid;
    c.DeltaXParent = Sub(c.X0, originIdx >= 0 ? originX : t.X0);
    c.DeltaYParent = Sub(c.Y0, originIdx >= 0 ? originY : t.Y0);
    figures.push_back(std::move(c));
  }
  if (originIdx >= 0) RerootTable(figures, originGuid);
  return true;
}

}  // namespace

int FindFigureByGuid(const std::vector<stFigure>& figures, const QString& guid) {
  for (int i = 0; i < static_cast<int>(figures.size()); ++i)
    if (figures[i].Guid == guid) return i;
  return -1;
}

std::vector<QString> CollectLinkedFigures(const std::vector<stFigure>& figures, int index) {
  std::vector<QString> guids;
  for (int i : CollectIndices(figures, index)) guids.push_back(figures[i].Guid);
  return guids;
}

bool CreateTableCells(std::vector<stFigure>& figures, int index, const TableSettings& settings,
                      const NewFigureNames& newNames) {
  if (!ValidIndex(figures, index)) return false;
  const int columns = std::clamp(settings.ColumnCount, kMinTableCount, kMaxTableCount);
  const int rows = std::clamp(settings.RowCount, kMinTableCount, kMaxTableCount);

  stFigure& origin = figures[index];
  origin.Vid = static_cast<std::uint8_t>(FigureKind::Table);
  origin.PenColor = settings.CellBorderColor;
  origin.PenWidth = settings.CellBorderWidth;
  origin.PenStyle = 0;
  origin.BrushColor = settings.CellBackgroundColor;
  origin.BrushStyle = 0;
  origin.Font = settings.CellFont;
  origin.TableRow = 0;
  origin.TableColumn = 0;
  if (origin.X1 < origin.X0) std::swap(origin.X0, origin.X1);
  if (origin.Y1 < origin.Y0) std::swap(origin.Y0, origin.Y1);
  const int cw = static_cast<int>((std::int64_t{origin.X1} - origin.X0) / columns);
  const int ch = static_cast<int>((std::int64_t{origin.Y1} - origin.Y0) / rows);
  origin.X1 = Add(origin.X0, cw);
  origin.Y1 = Add(origin.Y0, ch);
  const int ox = origin.X0, oy = origin.Y0;
  const QString originGuid = origin.Guid;

  const QStringList names = newNames ? newNames(columns * rows - 1) : QStringList();
  figures.reserve(figures.size() + static_cast<std::size_t>(columns * rows - 1));
  int n = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (r == 0 && c == 0) continue;
      stFigure cell = NewCell(names.value(n++), settings.CellBorderColor, settings.CellBorderWidth, 0,
                              settings.CellBackgroundColor, 0, settings.CellFont);
      cell.GuidParent = originGuid;
      cell.X0 = Add(ox, std::int64_t{c} * cw);
      cell.Y0 = Add(oy, std::int64_t{r} * ch);
      cell.X1 = Add(cell.X0, cw);
      cell.Y1 = Add(cell.Y0, ch);
      cell.DeltaXParent = Sub(cell.X0, ox);
      cell.DeltaYParent = Sub(cell.Y0, oy);
      cell.TableRow = r;
      cell.TableColumn = c;
      figures.push_back(std::move(cell));
    }
  }
  return true;
}

bool RerootTable(std::vector<stFigure>& figures, const QString& oldOriginGuid) {
  if (IsBlank(oldOriginGuid)) return false;
  // Only cells can become the origin: a figure the user bound to the old origin has row and column
  // 0 too, but is no cell.
  int next = -1;
  std::int32_t mc = 0, mr = 0;
  for (int i = 0; i < static_cast<int>(figures.size()); ++i) {
    const stFigure& f = figures[i];
    if (f.GuidParent != oldOriginGuid && f.Guid != oldOriginGuid) continue;
    if (!IsCell(f) || f.TableColumn > mc || f.TableRow > mr) continue;
    next = i;
    mc = f.TableColumn;
    mr = f.TableRow;
  }
  if (next < 0) return false;

  bool changed = false;
  const QString nextGuid = figures[next].Guid;
  const int x = figures[next].X0, y = figures[next].Y0;
  for (stFigure& f : figures) {
    if (f.GuidParent != oldOriginGuid) continue;
    Assign(f.GuidParent, nextGuid, changed);
    Assign(f.DeltaXParent, Sub(f.X0, x), changed);
    Assign(f.DeltaYParent, Sub(f.Y0, y), changed);
  }
  Assign(figures[next].GuidParent, QString(), changed);
  const int old = FindFigureByGuid(figures, oldOriginGuid);
  if (old >= 0 && old != next) {
    stFigure& o = figures[old];
    Assign(o.GuidParent, nextGuid, changed);
    Assign(o.DeltaXParent, Sub(o.X0, x), changed);
    Assign(o.DeltaYParent, Sub(o.Y0, y), changed);
  }
  return changed;
}

TableCounts CountTable(const std::vector<stFigure>& figures, int index) {
  if (!ValidIndex(figures, index)) return {};
  std::int64_t maxColumn = 0, maxRow = 0;
  for (int i : CollectIndices(figures, index)) {
    maxColumn = std::max<std::int64_t>(maxColumn, figures[i].TableColumn);
    maxRow = std::max<std::int64_t>(maxRow, figures[i].TableRow);
  }
  return {static_cast<int>(std::clamp<std::int64_t>(1 + maxColumn, kMinTableCount, kMaxTableCount)),
          static_cast<int>(std::clamp<std::int64_t>(1 + maxRow, kMinTableCount, kMaxTableCount))};
}

int NeighbourTableCell(const std::vector<stFigure>& figures, int index, bool forward) {
  if (!ValidIndex(figures, index) || !IsCell(figures[index])) return -1;
  std::vector<int> cells;
  for (int i : CollectIndices(figures, index))
    if (IsCell(figures[i])) cells.push_back(i);
  // A damaged file may hold two cells at one place: list order decides between them.
  const auto key = [&](int i) { return std::tuple(figures[i].TableRow, figures[i].TableColumn, i); };
  std::sort(cells.begin(), cells.end(), [&](int a, int b) { return key(a) < key(b); });
  const auto at = std::find(cells.begin(), cells.end(), index);
  if (forward) return at + 1 < cells.end() ? *(at + 1) : -1;
  return at > cells.begin() ? *(at - 1) : -1;
}

bool ApplyTableProperties(std::vector<stFigure>& figures, int index, const TableSettings& settings) {
  bool changed = false;
  for (int i : CollectIndices(figures, index)) {
    stFigure& f = figures[i];
    Assign(f.PenColor, settings.CellBorderColor, changed);
    Assign(f.PenWidth, static_cast<std::int32_t>(settings.CellBorderWidth), changed);
    Assign(f.BrushColor, settings.CellBackgroundColor, changed);
    Assign(f.Font, settings.CellFont, changed);
  }
  return changed;
}

bool DeleteTable(std::vector<stFigure>& figures, int index) {
  const std::vector<int> table = CollectIndices(figures, index);
  if (table.empty()) return false;
  std::vector<bool> remove(figures.size(), false);
  for (int i : table) remove[i] = true;
  RemoveMarked(figures, remove);
  return true;
}

bool DeleteTableColumn(std::vector<stFigure>& figures, int index) { return DeleteLine(figures, index, kColumns); }
bool DeleteTableRow(std::vector<stFigure>& figures, int index) { return DeleteLine(figures, index, kRows); }

bool InsertTableColumn(std::vector<stFigure>& figures, int index, TableSide side, const NewFigureNames& newNames) {
  return InsertLine(figures, index, side, newNames, kColumns, kRows);
}
bool InsertTableRow(std::vector<stFigure>& figures, int index, TableSide side, const NewFigureNames& newNames) {
  return InsertLine(figures, index, side, newNames, kRows, kColumns);
}

bool RelayoutTableEdges(std::vector<stFigure>& figures, int index, HitCode mode) {
  if (!ValidIndex(figures, index) || !IsCell(figures[index])) return false;
  const std::vector<int> table = CollectIndices(figures, index);
  const stFigure cell = figures[index];
  bool changed = false;

  enum Edge { Left, Right, Top, Bottom };
  auto carry = [&](Edge e) {
    const bool vertical = e == Left || e == Right;
    const Axis& axis = vertical ? kColumns : kRows;
    const bool low = e == Left || e == Top;
    const int k = cell.*axis.index;
    const int value = low ? cell.*axis.lo : cell.*axis.hi;
    for (int i : table) {
      stFigure& p = figures[i];
      if (!IsCell(p)) continue;
      if (p.*axis.index == k) {
        Assign(low ? p.*axis.lo : p.*axis.hi, value, changed);
      } else if (std::int64_t{p.*axis.index} == (low ? std::int64_t{k} - 1 : std::int64_t{k} + 1)) {
        Assign(low ? p.*axis.hi : p.*axis.lo, value, changed);
      }
    }
  };
  switch (static_cast<int>(mode)) {
    case 2: carry(Left); break;
    case 3: carry(Right); break;
    case 4: carry(Top); break;
    case 5: carry(Bottom); break;
    case 6: carry(Left); carry(Top); break;
    case 7: carry(Right); carry(Top); break;
    case 8: carry(Left); carry(Bottom); break;
    case 9: carry(Right); carry(Bottom); break;
    default: return false;
  }
  // Offsets are taken from the origin where it stands now: when the first column's left edge or
  // the first row's top edge moved, the origin moved with it, and offsets from its old place would
  // pull the table apart at the next move.
  const int originIdx = FindOrigin(figures, table);
  if (originIdx >= 0) {
    const stFigure& origin = figures[originIdx];
    const QString guid = origin.Guid;
    const int ox = origin.X0, oy = origin.Y0;
    for (int i : table) {
      stFigure& p = figures[i];
      if (!IsCell(p) || p.GuidParent != guid) continue;
      Assign(p.DeltaXParent, Sub(p.X0, ox), changed);
      Assign(p.DeltaYParent, Sub(p.Y0, oy), changed);
    }
  }
  return changed;
}

bool TableCellDragStep(std::vector<stFigure>& figures, int index, HitCode mode, const stFigure& before) {
  if (!ValidIndex(figures, index)) return false;
  const stFigure& f = figures[index];
  if (f.X1 < f.X0 || f.Y1 < f.Y0) {
    figures[index] = before;
    return false;
  }
  RelayoutTableEdges(figures, index, mode);
  return true;
}

}  // namespace korvan
