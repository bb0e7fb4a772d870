/*
 * Answers selection and hit questions for the canvas figures, all by their bounding boxes or the
 * mark rectangles stored on each figure. Selection state lives only in each figure's Selected
 * flag, which FindSelected, PickFigure and the select helpers read and write. HoverCursorAt builds
 * on HitTest, which tries the eight marks before the body.
 */
#include "editing/Selection.h"

#include <algorithm>

namespace korvan {
namespace {

// Inclusive on all four sides; a mark stored with Left above Right or Top above Bottom contains no
// point.
bool InMark(const MarkRect& m, int x, int y) { return m.Left <= x && x <= m.Right && m.Top <= y && y <= m.Bottom; }

}  // namespace

int FindSelected(const std::vector<stFigure>& figures) {
  for (std::size_t i = 0; i < figures.size(); ++i)
    if (figures[i].Selected) return static_cast<int>(i);
  return -1;
}

std::vector<int> SelectedFigures(const std::vector<stFigure>& figures, int from) {
  std::vector<int> selected;
  // A negative start is read as 0.
  for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < figures.size(); ++i)
    if (figures[i].Selected) selected.push_back(static_cast<int>(i));
  return selected;
}

bool DeselectAllFigures(std::vector<stFigure>& figures) {
  bool changed = false;
  for (stFigure& f : figures) {
    // The flag is still cleared on every figure; the short-circuit only stops re-reading flags
    // once one set flag has been seen.
    changed = changed || f.Selected;
    f.Selected = false;
  }
  return changed;
}

bool SelectAllFigures(std::vector<stFigure>& figures) {
  bool changed = false;
  for (stFigure& f : figures) {
    changed = changed || !f.Selected;
    f.Selected = true;
  }
  return changed;
}

bool SelectOnly(std::vector<stFigure>& figures, int index) {
  if (index < 0 || index >= static_cast<int>(figures.size())) return false;
  DeselectAllFigures(figures);
  figures[static_cast<std::size_t>(index)].Selected = true;
  return true;
}

bool PointInFigure(const stFigure& f, int x, int y) {
  // Each axis accepts either order of its two corners, so a box drawn from right to left still
  // contains its inner points.
  return ((f.X0 <= x && x <= f.X1) || (f.X1 <= x && x <= f.X0)) &&
         ((f.Y0 <= y && y <= f.Y1) || (f.Y1 <= y && y <= f.Y0));
}

int PickFigure(std::vector<stFigure>& figures, int x, int y) {
  DeselectAllFigures(figures);
  // Walking from the end finds the figure drawn last, which is on top where boxes overlap.
  for (int i = static_cast<int>(figures.size()) - 1; i >= 0; --i) {
    stFigure& f = figures[static_cast<std::size_t>(i)];
    if (PointInFigure(f, x, y)) {
      f.Selected = true;
      return i;
    }
  }
  return -1;
}

HitCode HitTest(const stFigure& f, int x, int y) {
  // MarkRects order: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right, 4 top-middle,
  // 5 bottom-middle, 6 left-middle, 7 right-middle. The test order decides between overlapping
  // marks of a small figure.
  static constexpr struct {
    int mark;
    HitCode code;
  } kOrder[] = {
      {0, HitCode::Mark6}, {2, HitCode::Mark7}, {3, HitCode::Mark9}, {1, HitCode::Mark8},
      {4, HitCode::Mark4}, {6, HitCode::Mark2}, {5, HitCode::Mark5}, {7, HitCode::Mark3},
  };
  for (const auto& o : kOrder)
    if (InMark(f.MarkRects[static_cast<std::size_t>(o.mark)], x, y)) return o.code;
  if (f.X0 <= x && x <= f.X1 && f.Y0 <= y && y <= f.Y1) return HitCode::Body;
  return HitCode::None;
}

HoverCursor HoverCursorAt(const std::vector<stFigure>& figures, bool pipette, int x, int y) {
  return HoverCursorAt(figures, FindSelected(figures), pipette, x, y);
}

HoverCursor HoverCursorAt(const std::vector<stFigure>& figures, int s, bool pipette, int x, int y) {
  if (pipette) return HoverCursor::Pipette;
  // An out-of-range index is treated like no selection.
  if (s < 0 || s >= static_cast<int>(figures.size())) return HoverCursor::Default;
  const stFigure& f = figures[static_cast<std::size_t>(s)];
  const HitCode hit = HitTest(f, x, y);
  if (hit == HitCode::None) return HoverCursor::Default;
  if (hit == HitCode::Body) return HoverCursor::SizeAll;
  // A curve's body can still be dragged; only its marks refuse.
  if (f.Is(FigureKind::Curve)) return HoverCursor::No;
  switch (hit) {
    case HitCode::Mark6:
    case HitCode::Mark9:
      return HoverCursor::SizeNWSE;
    case HitCode::Mark7:
    case HitCode::Mark8:
      return HoverCursor::SizeNESW;
    case HitCode::Mark4:
    case HitCode::Mark5:
      return HoverCursor::SizeNS;
    case HitCode::Mark2:
    case HitCode::Mark3:
      return HoverCursor::SizeWE;
    // Listed so the switch names every value; both were answered above.
    case HitCode::None:
    case HitCode::Body:
      break;
  }
  return HoverCursor::Default;
}

}  // namespace korvan
