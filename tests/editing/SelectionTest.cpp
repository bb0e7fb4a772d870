// Selection, picking, hit-testing and the hover cursor.

#include <gtest/gtest.h>

#include "editing/EditingFixtures.h"
#include "editing/Selection.h"
#include "render/ScenePainter.h"

namespace korvan {
namespace {

using test::Marked;
using test::Rect;

// Each case pairs a point with the code HitTest must give. Marks reach 3 pixels either side of
// their point, so the top-left mark spans 7 to 13. That makes (13, 13) a mark even though it also
// lies in the body, while (14, 14) is body and (104, 30) and (55, 54) are nothing.
TEST(HitTest, MarksBeforeBodyInTheFixedOrder) {
  // The rectangle as the painter leaves it after drawing it selected.
  stScena scene;
  scene.ImageWidth = 200;
  scene.ImageHeight = 120;
  scene.Figures.push_back(Rect(10, 10, 100, 50));
  scene.Figures[0].Selected = true;
  EditorState state;
  state.ImageWidth = 200;
  state.ImageHeight = 120;
  QImage image(200, 120, QImage::Format_RGB32);
  ScenePainter painter;
  // HitTest reads the mark rectangles that this painting leaves on the figure; without it they
  // stay zero, as the never-painted test below shows.
  painter.RedrawScene(image, scene, state, PaintOptions{});
  const stFigure& f = scene.Figures[0];

  const struct {
    int x, y;
    HitCode code;
  } cases[] = {
      {7, 7, HitCode::Mark6},      {13, 13, HitCode::Mark6},    {100, 10, HitCode::Mark7},
      {103, 53, HitCode::Mark9},   {10, 50, HitCode::Mark8},    {55, 10, HitCode::Mark4},
      {10, 30, HitCode::Mark2},    {55, 52, HitCode::Mark5},    {103, 30, HitCode::Mark3},
      {60, 30, HitCode::Body},     {14, 14, HitCode::Body},     {104, 30, HitCode::None},
      {6, 30, HitCode::None},      {55, 54, HitCode::None},
  };
  for (const auto& c : cases) EXPECT_EQ(HitTest(f, c.x, c.y), c.code) << c.x << "," << c.y;
}

// At (15, 11) the left and middle marks, centred on x 10 and 11, no longer reach, but the
// top-right, right and bottom-right marks all do. Mark7 wins, so the top-right mark is tried
// before the other two.
TEST(HitTest, OverlappingMarksOfATinyFigureFollowTheOrder) {
  // 2 x 2 pixels: every mark covers the centre; top-left is tested first.
  const stFigure f = Marked(Rect(10, 10, 12, 12));
  EXPECT_EQ(HitTest(f, 11, 11), HitCode::Mark6);
  // Right of the left marks' reach, the top-right mark comes next.
  EXPECT_EQ(HitTest(f, 15, 11), HitCode::Mark7);
}

// Here X0 and Y0 hold the larger corner. HitTest finds no body hit at (60, 30), yet PointInFigure
// places the same point inside, so containment checks cannot rely on HitCode::Body alone.
TEST(HitTest, AFigureStoredBackwardsHasNoBodyHitButIsInside) {
  const stFigure f = Marked(Rect(100, 50, 10, 10));
  EXPECT_EQ(HitTest(f, 60, 30), HitCode::None);
  EXPECT_TRUE(PointInFigure(f, 60, 30));
  // Its marks are those of the normalised box.
  EXPECT_EQ(HitTest(f, 10, 10), HitCode::Mark6);
}

// A figure straight from Rect has zeroed mark rectangles. The body and its edges still hit, (10,
// 10) included, while every mark piles up at the origin.
TEST(HitTest, AFigureNeverPaintedHasOnlyItsBody) {
  const stFigure f = Rect(10, 10, 100, 50);  // MarkRects all zero
  EXPECT_EQ(HitTest(f, 10, 10), HitCode::Body);
  EXPECT_EQ(HitTest(f, 0, 0), HitCode::Mark6);  // the zero rectangles lie at the origin
  EXPECT_EQ(HitTest(f, 5, 5), HitCode::None);
}

// PickFigure tries the later figure first: (75, 75) lies in both boxes and index 1 wins. The pick
// also clears the earlier figure's selection and selects the picked one.
TEST(PickFigure, TopMostBoundingBoxWins) {
  std::vector<stFigure> figures = {Rect(0, 0, 100, 100), Rect(50, 50, 150, 150)};
  figures[0].Selected = true;
  EXPECT_EQ(PickFigure(figures, 75, 75), 1);
  EXPECT_FALSE(figures[0].Selected);
  EXPECT_TRUE(figures[1].Selected);
  EXPECT_EQ(FindSelected(figures), 1);

  // A diagonal line is picked anywhere in its box.
  std::vector<stFigure> line = {test::Fig(FigureKind::Line, 0, 0, 100, 100)};
  // Picking tests the bounding box, not the stroke: (90, 10) is far from the diagonal yet hits.
  EXPECT_EQ(PickFigure(line, 90, 10), 0);
}

TEST(PickFigure, EmptyCanvasLeavesNothingSelected) {
  std::vector<stFigure> figures = {Rect(0, 0, 10, 10), Rect(20, 20, 30, 30)};
  figures[0].Selected = figures[1].Selected = true;
  // A miss returns -1 and still clears every selection flag.
  EXPECT_EQ(PickFigure(figures, 200, 200), -1);
  EXPECT_EQ(FindSelected(figures), -1);
}

TEST(Selection, SelectAllMakesTheFirstFigureTheSelectedOne) {
  std::vector<stFigure> figures = {Rect(0, 0, 10, 10), Rect(20, 20, 30, 30), Rect(40, 40, 50, 50)};
  figures[2].Selected = true;
  // SelectAllFigures and DeselectAllFigures return true only when some flag changed, so the second
  // call of each returns false.
  EXPECT_TRUE(SelectAllFigures(figures));
  EXPECT_FALSE(SelectAllFigures(figures));
  // FindSelected gives the lowest selected index, here 0, although figure 2 was the one selected
  // before.
  EXPECT_EQ(FindSelected(figures), 0);
  EXPECT_EQ(SelectedFigures(figures), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(SelectedFigures(figures, 2), (std::vector<int>{2}));
  EXPECT_TRUE(DeselectAllFigures(figures));
  EXPECT_FALSE(DeselectAllFigures(figures));
  EXPECT_TRUE(SelectedFigures(figures).empty());
  EXPECT_EQ(FindSelected(figures), -1);
  EXPECT_TRUE(SelectOnly(figures, 1));
  EXPECT_EQ(FindSelected(figures), 1);
  // Index 3 is past the end, so SelectOnly refuses it and keeps the current selection.
  EXPECT_FALSE(SelectOnly(figures, 3));
  EXPECT_EQ(FindSelected(figures), 1);
}

// The rectangle gets a resize cursor for each mark: diagonal ones at the corners and straight ones
// at the sides. The curve gets No on every mark. Both get SizeAll on the body and Default off the
// figure.
TEST(HoverCursor, ByToolSelectionAndMark) {
  std::vector<stFigure> figures = {Marked(Rect(10, 10, 100, 50))};
  const struct {
    int x, y;
    HoverCursor rect, curve;
  } cases[] = {
      {60, 30, HoverCursor::SizeAll, HoverCursor::SizeAll}, {10, 10, HoverCursor::SizeNWSE, HoverCursor::No},
      {100, 50, HoverCursor::SizeNWSE, HoverCursor::No},    {100, 10, HoverCursor::SizeNESW, HoverCursor::No},
      {10, 50, HoverCursor::SizeNESW, HoverCursor::No},     {55, 10, HoverCursor::SizeNS, HoverCursor::No},
      {55, 50, HoverCursor::SizeNS, HoverCursor::No},       {10, 30, HoverCursor::SizeWE, HoverCursor::No},
      {100, 30, HoverCursor::SizeWE, HoverCursor::No},      {200, 200, HoverCursor::Default, HoverCursor::Default},
  };
  for (const auto& c : cases) {
    figures[0].Vid = static_cast<std::uint8_t>(FigureKind::Rectangle);
    EXPECT_EQ(HoverCursorAt(figures, false, c.x, c.y), c.rect) << c.x << "," << c.y;
    figures[0].Vid = static_cast<std::uint8_t>(FigureKind::Curve);
    EXPECT_EQ(HoverCursorAt(figures, false, c.x, c.y), c.curve) << c.x << "," << c.y;
  }
  // With the second argument true, the cursor over the selected figure is Pipette.
  EXPECT_EQ(HoverCursorAt(figures, true, 60, 30), HoverCursor::Pipette);
  figures[0].Selected = false;
  // Once the figure is no longer selected, its body gives the default cursor.
  EXPECT_EQ(HoverCursorAt(figures, false, 60, 30), HoverCursor::Default);
}

}  // namespace
}  // namespace korvan
