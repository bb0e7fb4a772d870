#pragma once
// Commands over the figure list of the canvas: making a new figure, dragging by the body or a mark,
// curves, bindings between figures, the one-figure clipboard, deletion and drawing order. Each
// command that may leave the list unchanged says so by returning false, so that the caller can
// drop the undo snapshot it took.

#include <QString>

#include <vector>

#include "model/EditorState.h"
#include "model/Figure.h"

namespace korvan {

// What a new figure is drawn with: the pen and brush panels, the pen width and styles, the font
// of the font dialog and the fill style. The window's panels keep it current.
struct NewFigureStyle {
  ColorRef PenColor = 0x000000;
  ColorRef BrushColor = 0xFFFFFF;
  std::int32_t PenWidth = 1;
  std::uint8_t PenStyle = 0;
  std::uint8_t BrushStyle = 0;
  bool Filled = false;
  stFont Font = DefaultNewFigureFont();

  static stFont DefaultNewFigureFont() {
    stFont f;
    f.Name = QStringLiteral("Arial");
    f.Size = 10;
    return f;
  }
};

// A figure of kind at (x, y) as a press of a creation tool makes it: both corners at the point, a
// curve's first point there, selected, unnamed, unbound, with the style's colours and font.
stFigure NewFigure(FigureKind kind, int x, int y, const NewFigureStyle& style, bool showStrelki, const QString& guid);

// A mouse step while a new figure is drawn: its second corner follows the mouse; a curve gains
// the point and takes the bounds of its points.
void ExtendNewFigure(stFigure& figure, int x, int y);

// A new figure smaller than minSize in both directions is no figure: a click creates nothing.
bool BelowMinSize(const stFigure& figure, int minSize);

// The release of a kept new figure at (x, y): the second corner, the name, and for a curve the last
// point with its bounds.
void FinishNewFigure(stFigure& figure, int x, int y, const QString& name);

// A curve's corners become the bounds of its points; nothing for a curve without points.
void CurveBounds(stFigure& figure);

// A drag of an existing figure, fixed at the press.
struct DragState {
  HitCode DragMode = HitCode::None;  // Body moves; Mark2..Mark9 move edges
  int PressX = 0, PressY = 0;
  int OrigX0 = 0, OrigY0 = 0, OrigX1 = 0, OrigY1 = 0;
  int StepX = 0, StepY = 0;  // the press point; while a curve is moved, the previous step's point
  // The figures that may move with the dragged one (BindingGroup), found at its first step; bindings
  // do not change during a drag.
  std::vector<int> Group;
  int GroupOf = -1;
};

// Starts a drag when (x, y) grabs the figure: a mark or the body by HitTest, else the body by
// PointInFigure (so a figure stored backwards is still moved). False when the point misses it.
// StepX/StepY are the caller's (set at every press).
bool BeginDrag(const stFigure& figure, int x, int y, DragState& drag);

enum class DragStep {
  Applied,       // the figure took the step; its bound figures followed
  TableResized,  // a table cell was resized: the table's other edges must follow its new size
  Refused,       // a table cell would have been turned inside out: the step was undone
};

// One mouse step of a drag to (x, y), computed from the press so the figure never drifts from the
// mouse. Body: all corners move. Marks move edges (the left edge is whichever of X0/X1 was left at
// the press, and so on); an edge may pass the opposite one, the corners then stay crossed. A curve
// moves its points step by step and is not resized by its marks. Bound figures follow, except for
// a resized table cell.
DragStep DragFigure(std::vector<stFigure>& figures, int index, int x, int y, DragState& drag);

// The arrow keys' move of figures[index] by (dx, dy): the drag of its body by that much, bound
// figures following. False, with nothing changed, when index is no figure, the shift is zero or a
// corner would leave the coordinate range.
bool NudgeFigure(std::vector<stFigure>& figures, int index, int dx, int dy);

// All four corners lie within one pixel of where they were at the press.
bool DragMovedLessThan2(const stFigure& figure, const DragState& drag);

// "" or blanks only: no parent.
bool IsBlankGuid(const QString& guid);

// Re-places the parent and the children of a figure that has just moved, and in turn theirs, so
// that every binding offset holds again. Each figure moves at most once per call (figures are
// known by Guid); the moved figure itself is never moved back, and cycles end.
// With within (ascending positions holding at least BindingGroup of index) only those are looked
// at: the same result without a pass over the whole list.
void FollowBindings(std::vector<stFigure>& figures, int index, const std::vector<int>* within = nullptr);

// The figure and every figure bound to it as parent or child, and in turn to those, in list order:
// all that FollowBindings may move. Empty for no figure.
std::vector<int> BindingGroup(const std::vector<stFigure>& figures, int index);

// The child can be bound to the parent: both exist and are different figures (by Guid).
bool CanBind(const std::vector<stFigure>& figures, int parent, int child);

// Binds child to parent with the offsets of their first corners now, replacing an earlier
// binding, and leaves the parent the only selected figure. False (nothing changed) when CanBind
// is false.
bool BindFigure(std::vector<stFigure>& figures, int parent, int child);

// Unbinds the figure from its parent; its offsets stay but no longer act, its children stay bound.
bool UnbindFigure(std::vector<stFigure>& figures, int index);

// The two lists (a may be any list of figures by place: a snapshot's) hold figures at the same
// places: corners and curve points, figure by figure.
template <typename Figures>
bool SameGeometry(const Figures& a, const std::vector<stFigure>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const stFigure &x = a[i], &y = b[i];
    if (x.X0 != y.X0 || x.Y0 != y.Y0 || x.X1 != y.X1 || x.Y1 != y.Y1 || x.Points != y.Points) return false;
  }
  return true;
}

// What a new figure still needs when its drawing is released, beyond its two corners.
enum class NewFigureCompletion {
  None,
  TypedText,    // a text box takes the typing in place
  TableCells,   // a table is cut into the cells its dialog asks for
  PictureFile,  // a picture takes a BMP or JPEG file
  CameraFrame,  // a snapshot takes a camera frame
};
NewFigureCompletion CompletionOf(const stFigure& figure);

// A double click on figure starts typing in place: into a text box or a rectangle that was already
// selected before the click, or into any table cell.
bool DoubleClickEditsText(const stFigure& figure, bool wasSelected);

// The figure carries a picture the picture viewer can show.
bool ShowsPicture(const stFigure& figure);

// The figure clipboard: one figure, a full copy.
struct stCopyPaste {
  bool HasFigure = false;
  stFigure Figure;
};

// Copies the figure into the clipboard; false when index is out of range.
bool CopyFigure(const std::vector<stFigure>& figures, int index, stCopyPaste& clipboard);

// Appends a copy of the clipboard's figure shifted by offset (corners and curve points), with a
// new Guid, as the only selected figure, and returns its index (-1 with an empty clipboard). The
// copy stays bound to the same parent, except a table cell. Naming is the caller's: a copy starts
// with the copied figure's name.
int PasteFigure(std::vector<stFigure>& figures, const stCopyPaste& clipboard, const QString& guid, int offset);

// Removes the figure and unbinds its children (their places after it added to unbound when given);
// false when index is out of range.
bool DeleteFigure(std::vector<stFigure>& figures, int index, std::vector<int>* unbound = nullptr);

// Moves the figure to the end of the list (drawn on top); false when index is out of range.
bool BringToFront(std::vector<stFigure>& figures, int index);

}  // namespace korvan
