#pragma once
// The selection model of the canvas and the geometric questions asked of it. Everything works on
// a figure's bounding box; no kind has a shape-exact test.

#include <vector>

#include "model/Figure.h"
#include "model/Scene.h"

namespace korvan {

// Index of the selected figure: the first one in list order whose Selected is set, or -1. Commands
// that act on one figure act on this one, also when several are selected.
int FindSelected(const std::vector<stFigure>& figures);

// The indices of the selected figures from index from on, in list order (a caller that knows the
// first selected one starts there).
std::vector<int> SelectedFigures(const std::vector<stFigure>& figures, int from = 0);

// Clears Selected on every figure; true when one was set.
bool DeselectAllFigures(std::vector<stFigure>& figures);

// Sets Selected on every figure; true when one was not set.
bool SelectAllFigures(std::vector<stFigure>& figures);

// Makes figure index the only selected one; false (nothing changed) when index is out of range.
bool SelectOnly(std::vector<stFigure>& figures, int index);

// (x, y) lies in the figure's normalised bounding box, edges included.
bool PointInFigure(const stFigure& figure, int x, int y);

// Deselects every figure, then selects the top-most one (last in the list) containing (x, y) and
// returns its index; -1 when there is none, every figure then left deselected.
int PickFigure(std::vector<stFigure>& figures, int x, int y);

// What a press at (x, y) grabs of the figure, by the mark rectangles the last redraw left in
// MarkRects (inclusive on all sides) in the fixed order top-left, top-right, bottom-right,
// bottom-left, top-middle, left-middle, bottom-middle, right-middle, then the body as stored (a
// figure stored with X1 < X0 or Y1 < Y0 has no body hit), else HitCode::None.
HitCode HitTest(const stFigure& figure, int x, int y);

// The hover cursor over the canvas, as the window maps it to a screen cursor.
enum class HoverCursor { Default, Pipette, SizeAll, SizeNWSE, SizeNESW, SizeNS, SizeWE, No };

// The cursor for the mouse at (x, y): the pipette's when it is the tool, the default without a
// selected figure, otherwise by HitTest of the selected figure; a curve's marks show "no entry"
// since a curve cannot be resized by them.
HoverCursor HoverCursorAt(const std::vector<stFigure>& figures, bool pipette, int x, int y);
// The same when the first selected figure (or -1) is known already.
HoverCursor HoverCursorAt(const std::vector<stFigure>& figures, int selected, bool pipette, int x, int y);

}  // namespace korvan
