/*
 * Makes, drags, binds, copies, deletes and reorders figures in the canvas's figure list, each
 * command working on a vector of figures and an index into it. A drawing passes through NewFigure
 * at the press, ExtendNewFigure at each mouse step and FinishNewFigure at the release; for a
 * curve, CurveBounds keeps the corners equal to the bounds of its points. A drag of an existing
 * figure starts with BeginDrag, which records the press point and the original corners in a
 * DragState, and each later DragFigure step works from those recorded values. Bindings are
 * Guid/GuidParent links with first-corner offsets. BindingGroup finds the connected figures,
 * FollowBindings re-places them, and DragState caches the group for the figure it was found for.
 */
#include "editing/FigureEditing.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <cstdlib>
#include <utility>

#include "editing/Selection.h"

namespace korvan {
namespace {

// The guard every index-taking command uses; a negative or past-the-end index turns the command
// into a no-op.
bool InRange(const std::vector<stFigure>& figures, int index) {
  return index >= 0 && index < static_cast<int>(figures.size());
}

// Puts the first corner of g at (x0, y0) keeping its size; a curve's points go with it.
void PlaceFirstCorner(stFigure& g, int x0, int y0) {
  // The shift is taken before the corners are overwritten. For example, a figure at
  // (10,20)-(30,50) placed at (15,20) keeps its 20×30 size and becomes (15,20)-(35,50), and a
  // curve's points shift by (5,0).
  const int dx = x0 - g.X0, dy = y0 - g.Y0;
  const int width = g.X1 - g.X0, height = g.Y1 - g.Y0;
  g.X0 = x0;
  g.Y0 = y0;
  g.X1 = x0 + width;
  g.Y1 = y0 + height;
  if (g.Is(FigureKind::Curve) && (dx != 0 || dy != 0))
    for (QPoint& p : g.Points) p += QPoint(dx, dy);
}

}  // namespace

stFigure NewFigure(FigureKind kind, int x, int y, const NewFigureStyle& style, bool showStrelki, const QString& guid) {
  stFigure f;
  f.Guid = guid;
  f.Vid = static_cast<std::uint8_t>(kind);
  f.X0 = f.X1 = x;
  f.Y0 = f.Y1 = y;
  f.Selected = true;
  f.ShowStrelki = showStrelki;
  f.VidFill = style.Filled ? 1 : 0;
  // The curve's first point is stored at the press so that CurveBounds has a point to measure from
  // the first step on.
  if (kind == FigureKind::Curve) f.Points.push_back(QPoint(x, y));
  f.PenColor = style.PenColor;
  f.BrushColor = style.BrushColor;
  f.PenWidth = style.PenWidth;
  f.PenStyle = style.PenStyle;
  f.BrushStyle = style.BrushStyle;
  f.Font = style.Font;
  return f;
}

void ExtendNewFigure(stFigure& f, int x, int y) {
  f.X1 = x;
  f.Y1 = y;
  if (f.Is(FigureKind::Curve)) {
    f.Points.push_back(QPoint(x, y));
    CurveBounds(f);
  }
}

bool BelowMinSize(const stFigure& f, int minSize) {
  // The differences are taken in long long so that extreme coordinates cannot overflow int. A
  // figure survives if either side reaches minSize: with minSize 5, a vertical line from (0,0) to
  // (0,40) is kept.
  return std::abs(static_cast<long long>(f.X0) - f.X1) < minSize &&
         std::abs(static_cast<long long>(f.Y0) - f.Y1) < minSize;
}

void FinishNewFigure(stFigure& f, int x, int y, const QString& name) {
  f.X1 = x;
  f.Y1 = y;
  f.Name = name;
  if (f.Is(FigureKind::Curve)) {
    f.Points.push_back(QPoint(x, y));
    CurveBounds(f);
  }
}

void CurveBounds(stFigure& f) {
  if (f.Points.empty()) return;
  // X and Y are searched separately, so a curve's corners end up normalized with X0<=X1 and
  // Y0<=Y1, whatever order its points were drawn in.
  const auto [minX, maxX] = std::minmax_element(f.Points.begin(), f.Points.end(),
                                                [](const QPoint& a, const QPoint& b) { return a.x() < b.x(); });
  const auto [minY, maxY] = std::minmax_element(f.Points.begin(), f.Points.end(),
                                                [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
  f.X0 = minX->x();
  f.X1 = maxX->x();
  f.Y0 = minY->y();
  f.Y1 = maxY->y();
}

bool BeginDrag(const stFigure& f, int x, int y, DragState& drag) {
  HitCode mode = HitTest(f, x, y);
  if (mode == HitCode::None && PointInFigure(f, x, y)) mode = HitCode::Body;
  if (mode == HitCode::None) return false;
  drag.DragMode = mode;
  // Clearing the group and resetting GroupOf makes the first DragFigure step work out the binding
  // group afresh.
  drag.Group.clear();
  drag.GroupOf = -1;
  drag.PressX = x;
  drag.PressY = y;
  drag.OrigX0 = f.X0;
  drag.OrigY0 = f.Y0;
  drag.OrigX1 = f.X1;
  drag.OrigY1 = f.Y1;
  return true;
}

DragStep DragFigure(std::vector<stFigure>& figures, int index, int x, int y, DragState& drag) {
  if (!InRange(figures, index)) return DragStep::Refused;
  stFigure& f = figures[static_cast<std::size_t>(index)];
  // Each step is measured from the press, not from the previous step. With the press at (100,100),
  // OrigX0=10 and the mouse at (105,98), the shift is dx=5, dy=-2, so nX0=15.
  const int dx = x - drag.PressX, dy = y - drag.PressY;
  const int nX0 = drag.OrigX0 + dx, nX1 = drag.OrigX1 + dx;
  const int nY0 = drag.OrigY0 + dy, nY1 = drag.OrigY1 + dy;
  const bool isCurve = f.Is(FigureKind::Curve);
  const bool body = drag.DragMode == HitCode::Body;

  if (body) {
    f.X0 = nX0;
    f.Y0 = nY0;
    f.X1 = nX1;
    f.Y1 = nY1;
  } else if (!isCurve) {
    const int before[4] = {f.X0, f.Y0, f.X1, f.Y1};
    // Which stored coordinate is which edge was fixed at the press.
    const bool xForward = drag.OrigX0 < drag.OrigX1;
    const bool yForward = drag.OrigY0 < drag.OrigY1;
    auto moveLeft = [&] { xForward ? void(f.X0 = nX0) : void(f.X1 = nX1); };
    auto moveRight = [&] { xForward ? void(f.X1 = nX1) : void(f.X0 = nX0); };
    auto moveTop = [&] { yForward ? void(f.Y0 = nY0) : void(f.Y1 = nY1); };
    auto moveBottom = [&] { yForward ? void(f.Y1 = nY1) : void(f.Y0 = nY0); };
    switch (drag.DragMode) {
      case HitCode::Mark2: moveLeft(); break;
      case HitCode::Mark3: moveRight(); break;
      case HitCode::Mark4: moveTop(); break;
      case HitCode::Mark5: moveBottom(); break;
      case HitCode::Mark6: moveLeft(); moveTop(); break;
      case HitCode::Mark7: moveRight(); moveTop(); break;
      case HitCode::Mark8: moveLeft(); moveBottom(); break;
      case HitCode::Mark9: moveRight(); moveBottom(); break;
      case HitCode::None:
      case HitCode::Body:
        break;
    }
    if (f.Is(FigureKind::Table)) {
      // A cell turned inside out would break the table's grid.
      if (f.X1 < f.X0 || f.Y1 < f.Y0) {
        f.X0 = before[0];
        f.Y0 = before[1];
        f.X1 = before[2];
        f.Y1 = before[3];
        return DragStep::Refused;
      }
      return DragStep::TableResized;
    }
  }

  // The group is found once per drag and reused on every step, since bindings cannot change
  // mid-drag.
  if (drag.GroupOf != index) {
    drag.Group = BindingGroup(figures, index);
    drag.GroupOf = index;
  }
  // A curve's corners have already moved with the body, but its points have no press-time copy.
  // They are therefore shifted by the distance since the previous step, which is why StepX and
  // StepY must hold the press point when the drag begins.
  if (isCurve && body) {
    if (x != drag.StepX || y != drag.StepY) {
      const QPoint shift(x - drag.StepX, y - drag.StepY);
      for (QPoint& p : f.Points) p += shift;
      drag.StepX = x;
      drag.StepY = y;
      FollowBindings(figures, index, &drag.Group);
    }
    return DragStep::Applied;
  }
  FollowBindings(figures, index, &drag.Group);
  return DragStep::Applied;
}

bool NudgeFigure(std::vector<stFigure>& figures, int index, int dx, int dy) {
  if (!InRange(figures, index) || (dx == 0 && dy == 0)) return false;
  const stFigure& f = figures[static_cast<std::size_t>(index)];
  const auto fits = [](std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
  };
  if (!fits(std::int64_t{f.X0} + dx) || !fits(std::int64_t{f.X1} + dx) || !fits(std::int64_t{f.Y0} + dy) ||
      !fits(std::int64_t{f.Y1} + dy))
    return false;
  // This is a synthetic drag whose press point is (0,0). Passing (dx,dy) as the mouse point then
  // shifts the figure by exactly that much, and StepX/StepY at 0 make a curve's points shift by
  // the same amount. GroupOf at -1 makes the drag find the binding group.
  DragState drag;
  drag.DragMode = HitCode::Body;
  drag.OrigX0 = f.X0;
  drag.OrigY0 = f.Y0;
  drag.OrigX1 = f.X1;
  drag.OrigY1 = f.Y1;
  DragFigure(figures, index, dx, dy, drag);
  return true;
}

bool DragMovedLessThan2(const stFigure& f, const DragState& d) {
  auto near = [](int a, int b) { return std::abs(static_cast<long long>(a) - b) < 2; };
  return near(f.X0, d.OrigX0) && near(f.Y0, d.OrigY0) && near(f.X1, d.OrigX1) && near(f.Y1, d.OrigY1);
}

// An empty string counts as blank here, since all_of over no characters is true.
bool IsBlankGuid(const QString& guid) {
  return std::all_of(guid.begin(), guid.end(), [](QChar c) { return c.isSpace(); });
}

namespace {

// other is bound to f as its child, or f to other as its child.
bool Bound(const stFigure& f, const stFigure& other, bool& child) {
  // Blank parent Guids never match, so two figures whose Guids are both blank are never treated as
  // bound.
  child = !IsBlankGuid(other.GuidParent) && other.GuidParent == f.Guid;
  return child || (!IsBlankGuid(f.GuidParent) && f.GuidParent == other.Guid);
}

}  // namespace

void FollowBindings(std::vector<stFigure>& figures, int index, const std::vector<int>* within) {
  if (!InRange(figures, index)) return;
  QSet<QString> visited;
  // Depth first, as a recursive walk would go, but on an explicit stack: a long chain of bound
  // figures must not exhaust the call stack.
  struct Frame {
    int figure;
    std::size_t next = 0;
  };
  // Positions come either from within, which maps slot k to a figure index, or from the whole
  // list.
  const std::size_t count = within != nullptr ? within->size() : figures.size();
  const auto at = [&](std::size_t k) { return within != nullptr ? static_cast<std::size_t>((*within)[k]) : k; };
  std::vector<Frame> stack;
  // Marking the moved figure as visited first keeps any binding cycle from pulling it back.
  visited.insert(figures[static_cast<std::size_t>(index)].Guid);
  stack.push_back({index});
  while (!stack.empty()) {
    Frame& top = stack.back();
    // Every candidate of this figure has been tried, so its frame is popped.
    if (top.next >= count) {
      stack.pop_back();
      continue;
    }
    const std::size_t g = at(top.next++);
    const stFigure& f = figures[static_cast<std::size_t>(top.figure)];
    stFigure& other = figures[g];
    // The binding is asked first: hashing every figure's Guid would cost more than the walk.
    bool child = false;
    if (!Bound(f, other, child) || visited.contains(other.Guid)) continue;
    // A child goes to its parent's corner plus its own offset. Otherwise f is the child and its
    // parent goes to f's corner minus f's offset. For example, a parent at (100,200) and a child
    // offset of (5,3) put the child's first corner at (105,203).
    if (child)
      PlaceFirstCorner(other, f.X0 + other.DeltaXParent, f.Y0 + other.DeltaYParent);
    else
      PlaceFirstCorner(other, f.X0 - f.DeltaXParent, f.Y0 - f.DeltaYParent);
    visited.insert(other.Guid);
    stack.push_back({static_cast<int>(g)});  // invalidates top and f; both are done with
  }
}

std::vector<int> BindingGroup(const std::vector<stFigure>& figures, int index) {
  if (!InRange(figures, index)) return {};
  std::vector<char> in(figures.size(), 0);
  std::vector<int> group{index}, queue{index};
  in[static_cast<std::size_t>(index)] = 1;
  // Each figure taken off the queue is checked against the whole list, and in[] makes sure each
  // figure joins the group only once.
  while (!queue.empty()) {
    const stFigure& f = figures[static_cast<std::size_t>(queue.back())];
    queue.pop_back();
    for (std::size_t g = 0; g < figures.size(); ++g) {
      bool child = false;
      if (in[g] != 0 || !Bound(f, figures[g], child)) continue;
      in[g] = 1;
      group.push_back(static_cast<int>(g));
      queue.push_back(static_cast<int>(g));
    }
  }
  // The result is sorted because FollowBindings expects within to list positions in ascending
  // order.
  std::sort(group.begin(), group.end());
  return group;
}

bool CanBind(const std::vector<stFigure>& figures, int parent, int child) {
  return InRange(figures, parent) && InRange(figures, child) &&
         figures[static_cast<std::size_t>(child)].Guid != figures[static_cast<std::size_t>(parent)].Guid;
}

bool BindFigure(std::vector<stFigure>& figures, int parent, int child) {
  if (!CanBind(figures, parent, child)) return false;
  const stFigure& p = figures[static_cast<std::size_t>(parent)];
  stFigure& c = figures[static_cast<std::size_t>(child)];
  c.GuidParent = p.Guid;
  // The offset is the child's first corner minus the parent's at this moment. A child at (30,40)
  // under a parent at (10,10) stores (20,30).
  c.DeltaXParent = c.X0 - p.X0;
  c.DeltaYParent = c.Y0 - p.Y0;
  SelectOnly(figures, parent);
  return true;
}

bool UnbindFigure(std::vector<stFigure>& figures, int index) {
  if (!InRange(figures, index)) return false;
  stFigure& f = figures[static_cast<std::size_t>(index)];
  const bool changed = !f.GuidParent.isEmpty();
  f.GuidParent.clear();
  return changed;
}

bool CopyFigure(const std::vector<stFigure>& figures, int index, stCopyPaste& clipboard) {
  if (!InRange(figures, index)) return false;
  clipboard.HasFigure = true;
  clipboard.Figure = figures[static_cast<std::size_t>(index)];
  return true;
}

int PasteFigure(std::vector<stFigure>& figures, const stCopyPaste& clipboard, const QString& guid, int offset) {
  if (!clipboard.HasFigure) return -1;
  // All figures are deselected before the copy is appended, so earlier selections do not remain
  // alongside the pasted figure.
  DeselectAllFigures(figures);
  figures.push_back(clipboard.Figure);
  // The reference is taken after push_back, because push_back may reallocate the vector.
  stFigure& f = figures.back();
  f.Guid = guid;
  f.X0 += offset;
  f.Y0 += offset;
  f.X1 += offset;
  f.Y1 += offset;
  // A cell belongs to its own table only.
  if (f.Is(FigureKind::Table)) f.GuidParent.clear();
  if (f.Is(FigureKind::Curve))
    for (QPoint& p : f.Points) p += QPoint(offset, offset);
  return static_cast<int>(figures.size()) - 1;
}

bool DeleteFigure(std::vector<stFigure>& figures, int index, std::vector<int>* unbound) {
  if (!InRange(figures, index)) return false;
  const QString guid = figures[static_cast<std::size_t>(index)].Guid;
  figures.erase(figures.begin() + index);
  // The indices pushed into unbound are positions in the list after the erase.
  if (guid.isEmpty()) return true;  // nothing can be bound to it
  for (std::size_t i = 0; i < figures.size(); ++i)
    if (figures[i].GuidParent == guid) {
      figures[i].GuidParent.clear();
      if (unbound != nullptr) unbound->push_back(static_cast<int>(i));
    }
  return true;
}

bool BringToFront(std::vector<stFigure>& figures, int index) {
  if (!InRange(figures, index)) return false;
  // A figure that is already last returns false, so the caller can drop the undo snapshot it took.
  if (index == static_cast<int>(figures.size()) - 1) return false;
  stFigure moved = std::move(figures[static_cast<std::size_t>(index)]);
  figures.erase(figures.begin() + index);
  figures.push_back(std::move(moved));
  return true;
}

NewFigureCompletion CompletionOf(const stFigure& figure) {
  switch (figure.Kind()) {
    case FigureKind::Text: return NewFigureCompletion::TypedText;
    case FigureKind::Table: return NewFigureCompletion::TableCells;
    case FigureKind::Picture: return NewFigureCompletion::PictureFile;
    case FigureKind::Photo: return NewFigureCompletion::CameraFrame;
    case FigureKind::None:
    case FigureKind::Line:
    case FigureKind::Rectangle:
    case FigureKind::RoundRect:
    case FigureKind::Ellipse:
    case FigureKind::Triangle:
    case FigureKind::SquareTriangle:
    case FigureKind::Strelka:
    case FigureKind::DoubleStrelka:
    case FigureKind::Romb:
    case FigureKind::Curve: return NewFigureCompletion::None;
  }
  // This is reached only for a Vid value outside the enumerated kinds.
  return NewFigureCompletion::None;
}

bool DoubleClickEditsText(const stFigure& figure, bool wasSelected) {
  // A table cell goes into editing on any double click, even one that has just selected it.
  if (figure.Is(FigureKind::Table)) return true;
  return wasSelected && (figure.Is(FigureKind::Text) || figure.Is(FigureKind::Rectangle));
}

bool ShowsPicture(const stFigure& figure) { return figure.Is(FigureKind::Picture) || figure.Is(FigureKind::Photo); }

}  // namespace korvan
