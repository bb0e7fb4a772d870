// New figures, drags by body and marks, curves, bindings, the figure clipboard, deletion and order.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>

#include "editing/EditingFixtures.h"
#include "editing/FigureEditing.h"
#include "editing/Selection.h"

namespace korvan {
namespace {

using test::Fig;
using test::Marked;
using test::Rect;

// Holds a figure's four stored corners exactly as stored, never normalised, so a backwards box
// such as (100,50)-(10,10) stays distinguishable from its forward twin; the defaulted equality and
// the stream operator let EXPECT_EQ compare boxes whole and print both sides on failure.
struct Box {
  int x0, y0, x1, y1;
  friend bool operator==(const Box&, const Box&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ")";
  }
};

// Copies X0, Y0, X1, Y1 in stored order, so a crossed or reversed figure shows up in the
// comparison instead of being hidden by a min/max.
Box BoxOf(const stFigure& f) { return {f.X0, f.Y0, f.X1, f.Y1}; }

// A press at (px, py) on the selected figure, then one move to (x, y).
DragStep DragTo(std::vector<stFigure>& figures, int index, int px, int py, int x, int y) {
  // StepX and StepY start at the press point because DragFigure measures each move from the last
  // recorded step; the curve test sets them the same way by hand.
  DragState drag;
  drag.StepX = px;
  drag.StepY = py;
  // Every drag in this file runs the figure through Marked before BeginDrag, and the drag is begun
  // on the element inside the vector, not on a copy.
  figures[static_cast<std::size_t>(index)] = Marked(figures[static_cast<std::size_t>(index)]);
  // A failed BeginDrag is reported but the move is still attempted, so a test sees both the press
  // result and the returned DragStep.
  EXPECT_TRUE(BeginDrag(figures[static_cast<std::size_t>(index)], px, py, drag));
  return DragFigure(figures, index, x, y, drag);
}

TEST(NewFigure, TakesThePointTheStyleAndIsSelected) {
  NewFigureStyle style;
  style.PenColor = 0x0000FF;
  style.BrushColor = 0x00FF00;
  style.PenWidth = 3;
  style.PenStyle = 2;
  style.BrushStyle = 4;
  style.Filled = true;
  // The figure starts as a single point at the press (40,50), with both corners equal until moves
  // extend it.
  const stFigure f = NewFigure(FigureKind::Ellipse, 40, 50, style, false, QStringLiteral("GUID"));
  EXPECT_EQ(f.Guid, QStringLiteral("GUID"));
  EXPECT_EQ(f.Kind(), FigureKind::Ellipse);
  EXPECT_EQ(BoxOf(f), (Box{40, 50, 40, 50}));
  EXPECT_TRUE(f.Selected);
  EXPECT_TRUE(f.Name.isEmpty());
  EXPECT_TRUE(f.GuidParent.isEmpty());
  EXPECT_FALSE(f.ShowStrelki);
  // Filled set in the style shows up as VidFill 1.
  EXPECT_EQ(f.VidFill, 1);
  EXPECT_EQ(f.PenColor, 0x0000FFu);
  EXPECT_EQ(f.BrushColor, 0x00FF00u);
  EXPECT_EQ(f.PenWidth, 3);
  EXPECT_EQ(f.PenStyle, 2);
  EXPECT_EQ(f.BrushStyle, 4);
  // The font does not come from the style: the test expects Arial at size 10 on every new figure.
  EXPECT_EQ(f.Font.Name, QStringLiteral("Arial"));
  EXPECT_EQ(f.Font.Size, 10);
  EXPECT_TRUE(f.Points.empty());
  // A Curve begins its Points with the press point itself, while the Ellipse above keeps Points
  // empty.
  EXPECT_EQ(NewFigure(FigureKind::Curve, 4, 5, style, true, "g").Points, (std::vector<QPoint>{{4, 5}}));
}

TEST(NewFigure, BelowTwoPixelsInBothDirectionsIsNoFigure) {
  const struct {
    int x1, y1;
    bool below;
  } cases[] = {{10, 10, true}, {11, 11, true}, {9, 9, true}, {11, 200, false}, {12, 10, false}, {10, 8, false}};
  // Both sizes are compared by magnitude: (9,9) is one pixel back in each direction and still
  // below, while (12,10) and (10,8) reach two pixels in one direction and count as a figure; only
  // a box under 2 in both directions is refused.
  for (const auto& c : cases) EXPECT_EQ(BelowMinSize(Rect(10, 10, c.x1, c.y1), 2), c.below) << c.x1 << "," << c.y1;
}

TEST(NewFigure, CurvePressMovesAndReleaseGiveItsPointsAndBounds) {
  stFigure f = NewFigure(FigureKind::Curve, 0, 0, NewFigureStyle{}, true, "g");
  // Each move appends its point to a Curve.
  ExtendNewFigure(f, 10, 5);
  ExtendNewFigure(f, 4, 20);
  ASSERT_FALSE(BelowMinSize(f, 2));
  // The release point (4,20) is appended again although the last move already added it, which is
  // why Points ends with two (4,20) entries; the bounds come from the points, x from 0 to 10 and y
  // from 0 to 20.
  FinishNewFigure(f, 4, 20, QStringLiteral("Фигура_1"));
  EXPECT_EQ(f.Points, (std::vector<QPoint>{{0, 0}, {10, 5}, {4, 20}, {4, 20}}));
  EXPECT_EQ(BoxOf(f), (Box{0, 0, 10, 20}));
  EXPECT_EQ(f.Name, QStringLiteral("Фигура_1"));
}

TEST(NewFigure, OtherKindsEndAtTheReleasePoint) {
  stFigure f = NewFigure(FigureKind::Line, 5, 5, NewFigureStyle{}, true, "g");
  ExtendNewFigure(f, 50, 60);
  // For non-curve kinds the second corner is the release (52,61), not the last move (50,60), and
  // no points are recorded.
  FinishNewFigure(f, 52, 61, QStringLiteral("Фигура_2"));
  EXPECT_EQ(BoxOf(f), (Box{5, 5, 52, 61}));
  EXPECT_TRUE(f.Points.empty());
}

TEST(CurveBounds, LeavesAFigureWithoutPointsAlone) {
  stFigure f = Fig(FigureKind::Curve, 1, 2, 3, 4);
  // With no points there is nothing to take bounds from, so the stored box (1,2)-(3,4) must
  // survive.
  CurveBounds(f);
  EXPECT_EQ(BoxOf(f), (Box{1, 2, 3, 4}));
}

TEST(DragFigure, EachMarkMovesItsEdges) {
  // A rectangle (10, 10)-(100, 50) grabbed at each mark and moved by (+7, +3).
  const struct {
    int px, py;
    HitCode mode;
    Box forward, backward;  // stored (10,10)-(100,50), and stored (100,50)-(10,10)
  } cases[] = {
      {10, 30, HitCode::Mark2, {17, 10, 100, 50}, {100, 50, 17, 10}},
      {100, 30, HitCode::Mark3, {10, 10, 107, 50}, {107, 50, 10, 10}},
      {55, 10, HitCode::Mark4, {10, 13, 100, 50}, {100, 50, 10, 13}},
      {55, 50, HitCode::Mark5, {10, 10, 100, 53}, {100, 53, 10, 10}},
      {10, 10, HitCode::Mark6, {17, 13, 100, 50}, {100, 50, 17, 13}},
      {100, 10, HitCode::Mark7, {10, 13, 107, 50}, {107, 50, 10, 13}},
      {10, 50, HitCode::Mark8, {17, 10, 100, 53}, {100, 53, 17, 10}},
      {100, 50, HitCode::Mark9, {10, 10, 107, 53}, {107, 53, 10, 10}},
      {60, 30, HitCode::Body, {17, 13, 107, 53}, {107, 53, 17, 13}},
  };
  // Presses on edge midpoints pick the one-edge marks, corners pick the two-edge marks and the
  // centre (60,30) picks Body; e.g. Mark2 at (10,30) moves only the left edge, 10+7 = 17.
  for (const auto& c : cases) {
    std::vector<stFigure> forward = {Marked(Rect(10, 10, 100, 50))};
    DragState drag;
    ASSERT_TRUE(BeginDrag(forward[0], c.px, c.py, drag));
    EXPECT_EQ(drag.DragMode, c.mode);
    EXPECT_EQ(DragFigure(forward, 0, c.px + 7, c.py + 3, drag), DragStep::Applied);
    EXPECT_EQ(BoxOf(forward[0]), c.forward) << static_cast<int>(c.mode);

    // The same presses on the reversed box reach the same on-screen edge, which is now the other
    // stored corner: the left edge is X1 here, so Mark2 gives (100,50)-(17,10).
    std::vector<stFigure> backward = {Marked(Rect(100, 50, 10, 10))};
    DragState back;
    // A backwards figure has no body hit: a press inside it still moves it.
    ASSERT_TRUE(BeginDrag(backward[0], c.px, c.py, back));
    DragFigure(backward, 0, c.px + 7, c.py + 3, back);
    EXPECT_EQ(BoxOf(backward[0]), c.backward) << static_cast<int>(c.mode);
  }
}

TEST(DragFigure, StepsAreFromThePressAndCornersMayCross) {
  std::vector<stFigure> figures = {Marked(Rect(10, 10, 100, 50))};
  // Pressing the top-left corner (10,10) and moving to (30,15) is a step of (20,5) applied to X0
  // and Y0 only.
  DragTo(figures, 0, 10, 10, 30, 15);
  EXPECT_EQ(BoxOf(figures[0]), (Box{30, 15, 100, 50}));

  figures = {Marked(Rect(10, 10, 100, 50))};
  DragState drag;
  ASSERT_TRUE(BeginDrag(figures[0], 10, 30, drag));
  // The steps 30, 80 and 30 add up to 140, taking X0 from 10 to 150, past X1 = 100; the box is
  // left crossed instead of swapped.
  for (int x : {40, 120, 150}) DragFigure(figures, 0, x, 30, drag);
  EXPECT_EQ(BoxOf(figures[0]), (Box{150, 10, 100, 50}));
}

TEST(DragFigure, MissingTheFigureStartsNoDrag) {
  DragState drag;
  // (200,200) is outside (10,10)-(100,50), so no mark or body is hit and DragMode stays None.
  EXPECT_FALSE(BeginDrag(Marked(Rect(10, 10, 100, 50)), 200, 200, drag));
  EXPECT_EQ(drag.DragMode, HitCode::None);
}

TEST(DragFigure, OnePixelIsNoMoveTwoPixelsAre) {
  std::vector<stFigure> figures = {Marked(Rect(10, 10, 100, 50))};
  DragState drag;
  ASSERT_TRUE(BeginDrag(figures[0], 50, 30, drag));
  // The figure's shift from the press is now (+1,-1), under two pixels in both directions.
  DragFigure(figures, 0, 51, 29, drag);
  EXPECT_TRUE(DragMovedLessThan2(figures[0], drag));
  // Now the shift is (+2,0), and two pixels in one direction is enough to count as a move.
  DragFigure(figures, 0, 52, 30, drag);
  EXPECT_FALSE(DragMovedLessThan2(figures[0], drag));
}

TEST(DragFigure, ACurveMovesItsPointsButIgnoresItsMarks) {
  stFigure curve = Fig(FigureKind::Curve, 0, 0, 10, 20);
  curve.Points = {{0, 0}, {10, 5}, {4, 20}};
  std::vector<stFigure> figures = {curve};
  DragState drag;
  drag.StepX = 5;
  drag.StepY = 10;
  figures[0] = Marked(figures[0]);
  ASSERT_TRUE(BeginDrag(figures[0], 5, 10, drag));
  // The step from the press (5,10) is (3,2).
  DragFigure(figures, 0, 8, 12, drag);
  // Repeating (8,12) gives a zero step, so the points must not shift twice.
  DragFigure(figures, 0, 8, 12, drag);  // no step: no shift
  // The step (2,-1) brings the total shift to (5,1): (0,0)→(5,1), (10,5)→(15,6), (4,20)→(9,21),
  // and the bounds are recomputed from those points as (5,1)-(15,21).
  DragFigure(figures, 0, 10, 11, drag);
  EXPECT_EQ(figures[0].Points, (std::vector<QPoint>{{5, 1}, {15, 6}, {9, 21}}));
  EXPECT_EQ(BoxOf(figures[0]), (Box{5, 1, 15, 21}));

  figures = {curve};
  // For a curve the corner marks are ignored: pressing where the bottom-right mark would be leaves
  // both the box and the points untouched.
  DragTo(figures, 0, 10, 20, 40, 40);  // bottom-right mark
  EXPECT_EQ(BoxOf(figures[0]), (Box{0, 0, 10, 20}));
  EXPECT_EQ(figures[0].Points, curve.Points);
}

TEST(DragFigure, ATableCellIsNotTurnedInsideOutAndItsBindingsWait) {
  // C is bound to table T with offsets (10,10) from T's first corner.
  std::vector<stFigure> figures = {Fig(FigureKind::Table, 10, 10, 100, 50, "T"), Rect(20, 20, 30, 30, "C")};
  figures[1].GuidParent = "T";
  figures[1].DeltaXParent = 10;
  figures[1].DeltaYParent = 10;
  // Left edge past the right one: refused, the cell stays as it was.
  EXPECT_EQ(DragTo(figures, 0, 10, 30, 150, 30), DragStep::Refused);
  EXPECT_EQ(BoxOf(figures[0]), (Box{10, 10, 100, 50}));
  // A real resize: the table must follow; the bound figure does not.
  EXPECT_EQ(DragTo(figures, 0, 10, 30, 0, 30), DragStep::TableResized);
  EXPECT_EQ(BoxOf(figures[0]), (Box{0, 10, 100, 50}));
  EXPECT_EQ(BoxOf(figures[1]), (Box{20, 20, 30, 30}));
  // Moved by its body, the cell takes its bound figures along.
  EXPECT_EQ(DragTo(figures, 0, 50, 30, 55, 30), DragStep::Applied);
  // Bound figures are placed at the parent's first corner plus their offsets, not shifted by the
  // step: T.X0 went from 0 to 5, so C.X0 = 5+10 = 15 and C.Y0 = 10+10 = 20, taking up the resize
  // it skipped before.
  EXPECT_EQ(BoxOf(figures[1]), (Box{15, 20, 25, 30}));
}

// The arrow keys' move: corners and curve points shift, bound figures follow; a zero shift, a
// missing figure or a corner leaving the coordinate range change nothing.
TEST(NudgeFigure, MovesTheBodyWithWhatIsBound) {
  std::vector<stFigure> figures = {Fig(FigureKind::Curve, 0, 0, 10, 20, "K"), Rect(20, 20, 30, 30, "C")};
  figures[0].Points = {{0, 0}, {10, 5}, {4, 20}};
  figures[1].GuidParent = "K";
  figures[1].DeltaXParent = 20;
  figures[1].DeltaYParent = 20;
  // The curve moves by (-1,10): box (0,0,10,20)→(-1,10,9,30), every point shifts alike, and C
  // follows at its offset, (-1+20, 10+20) = (19,30).
  ASSERT_TRUE(NudgeFigure(figures, 0, -1, 10));
  EXPECT_EQ(BoxOf(figures[0]), (Box{-1, 10, 9, 30}));
  EXPECT_EQ(figures[0].Points, (std::vector<QPoint>{{-1, 10}, {9, 15}, {3, 30}}));
  EXPECT_EQ(BoxOf(figures[1]), (Box{19, 30, 29, 40}));

  const std::vector<stFigure> before = figures;
  // A (0,0) shift, index 2 past the end of a two-figure list, and index -1 are each rejected.
  EXPECT_FALSE(NudgeFigure(figures, 0, 0, 0));
  EXPECT_FALSE(NudgeFigure(figures, 2, 1, 0));
  EXPECT_FALSE(NudgeFigure(figures, -1, 1, 0));
  // With X1 at the largest int32, a move of +1 would leave the coordinate range, so it is refused,
  // while -1 still fits.
  figures[1].X1 = std::numeric_limits<std::int32_t>::max();
  EXPECT_FALSE(NudgeFigure(figures, 1, 1, 0));
  EXPECT_TRUE(NudgeFigure(figures, 1, -1, 0));
}

// Parent (100,100)-(300,200) and child (150,120)-(170,140) bound to it.
std::vector<stFigure> ParentAndChild() {
  std::vector<stFigure> figures = {Rect(100, 100, 300, 200, "P"), Rect(150, 120, 170, 140, "C")};
  // Figure 1 becomes the child of figure 0; its offsets are its first corner minus the parent's,
  // (150-100, 120-100) = (50,20).
  EXPECT_TRUE(BindFigure(figures, 0, 1));
  return figures;
}

TEST(Binding, BindFixesTheOffsetsAndKeepsTheParentSelected) {
  std::vector<stFigure> figures = ParentAndChild();
  EXPECT_EQ(figures[1].GuidParent, QStringLiteral("P"));
  EXPECT_EQ(figures[1].DeltaXParent, 50);
  EXPECT_EQ(figures[1].DeltaYParent, 20);
  EXPECT_EQ(FindSelected(figures), 0);
  EXPECT_FALSE(figures[1].Selected);
}

TEST(Binding, NothingIsBoundToItselfOrToNothing) {
  // Two figures sharing the Guid "A" are treated as one figure, so binding them is refused just
  // like binding index 0 to itself.
  std::vector<stFigure> figures = {Rect(0, 0, 10, 10, "A"), Rect(5, 5, 20, 20, "A")};
  EXPECT_FALSE(CanBind(figures, 0, 0));
  EXPECT_FALSE(CanBind(figures, 0, 1));  // the same Guid is the same figure
  EXPECT_FALSE(CanBind(figures, 0, -1));
  EXPECT_FALSE(CanBind(figures, -1, 0));
  EXPECT_FALSE(BindFigure(figures, 0, -1));
  EXPECT_TRUE(figures[0].GuidParent.isEmpty());
}

TEST(Binding, DraggingTheParentMovesTheChild) {
  std::vector<stFigure> figures = ParentAndChild();
  // P moves by (10,5) to (110,105); C is put at P plus (50,20), giving (160,125).
  DragTo(figures, 0, 200, 150, 210, 155);
  EXPECT_EQ(BoxOf(figures[0]), (Box{110, 105, 310, 205}));
  EXPECT_EQ(BoxOf(figures[1]), (Box{160, 125, 180, 145}));
}

TEST(Binding, DraggingTheChildMovesTheParent) {
  std::vector<stFigure> figures = ParentAndChild();
  // Moving the child by -20 moves the parent too: P is placed at C minus the offsets, (130-50,
  // 120-20) = (80,100).
  DragTo(figures, 1, 160, 130, 140, 130);
  EXPECT_EQ(BoxOf(figures[1]), (Box{130, 120, 150, 140}));
  EXPECT_EQ(BoxOf(figures[0]), (Box{80, 100, 280, 200}));
}

TEST(Binding, OnlyAMovedFirstCornerMovesTheChildren) {
  std::vector<stFigure> figures = ParentAndChild();
  // The right-middle mark changes only X1, so the first corner and with it the child stay put.
  DragTo(figures, 0, 300, 150, 340, 150);  // right-middle mark
  EXPECT_EQ(BoxOf(figures[0]), (Box{100, 100, 340, 200}));
  EXPECT_EQ(BoxOf(figures[1]), (Box{150, 120, 170, 140}));
  // The left-middle mark moves X0 to 70, so C follows to 70+50 = 120.
  DragTo(figures, 0, 100, 150, 70, 150);  // left-middle mark
  EXPECT_EQ(BoxOf(figures[0]), (Box{70, 100, 340, 200}));
  EXPECT_EQ(BoxOf(figures[1]), (Box{120, 120, 140, 140}));
}

TEST(Binding, MutualBindingMovesEachOnceAndEnds) {
  std::vector<stFigure> figures = {Rect(0, 0, 10, 10, "A"), Rect(50, 0, 60, 10, "B")};
  ASSERT_TRUE(BindFigure(figures, 0, 1));
  // A is now bound to B and B to A, offsets (50,0) and (-50,0); a follow that did not stop at
  // figures already moved would never end.
  ASSERT_TRUE(BindFigure(figures, 1, 0));
  figures[0] = Marked(figures[0]);
  DragState drag;
  ASSERT_TRUE(BeginDrag(figures[0], 5, 5, drag));
  for (int step = 1; step <= 3; ++step) {
    DragFigure(figures, 0, 5 + step, 5, drag);
    EXPECT_EQ(BoxOf(figures[0]), (Box{step, 0, 10 + step, 10}));
    EXPECT_EQ(BoxOf(figures[1]), (Box{50 + step, 0, 60 + step, 10}));
  }
}

TEST(Binding, ChainsAndSiblingsFollowThroughTheParent) {
  // G is bound to C, C and S to P: dragging C moves P, and through P its sibling S; G follows C.
  std::vector<stFigure> figures = {Rect(0, 0, 100, 100, "P"), Rect(10, 10, 20, 20, "C"), Rect(50, 50, 60, 60, "S"),
                                   Rect(12, 12, 14, 14, "G")};
  ASSERT_TRUE(BindFigure(figures, 0, 1));
  ASSERT_TRUE(BindFigure(figures, 0, 2));
  ASSERT_TRUE(BindFigure(figures, 1, 3));
  // C moves by (3,4); P is put at C minus (10,10) = (3,4), S follows P to (53,54), and G follows C
  // at its offset (2,2) to (15,16).
  DragTo(figures, 1, 15, 15, 18, 19);
  EXPECT_EQ(BoxOf(figures[0]), (Box{3, 4, 103, 104}));
  EXPECT_EQ(BoxOf(figures[1]), (Box{13, 14, 23, 24}));
  EXPECT_EQ(BoxOf(figures[2]), (Box{53, 54, 63, 64}));
  EXPECT_EQ(BoxOf(figures[3]), (Box{15, 16, 17, 18}));
}

TEST(Binding, TheGroupHoldsEveryFigureAMoveCanReachAndFollowingWithinItIsTheSame) {
  // Random binding forests and cycles (a parent's Guid may be any figure's, blank or unknown):
  // following within the group moves exactly what following over the whole list moves, and
  // nothing outside the group ever moves.
  std::mt19937 rng(11);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<stFigure> figures;
    const int n = pick(1, 30);
    for (int i = 0; i < n; ++i) {
      stFigure f = Rect(pick(0, 500), pick(0, 500), pick(0, 500), pick(0, 500));
      f.Guid = QString::number(i);
      figures.push_back(f);
    }
    for (stFigure& f : figures) {
      // -1 gives a blank parent, -2 and -3 give the unknown Guid "x", and any index, including the
      // figure's own, names a real figure.
      const int parent = pick(-3, n - 1);
      f.GuidParent = parent >= 0 ? QString::number(parent) : parent == -1 ? QStringLiteral("  ") : QStringLiteral("x");
      f.DeltaXParent = pick(-50, 50);
      f.DeltaYParent = pick(-50, 50);
    }
    const int moved = pick(0, n - 1);
    // Shifting X0 by 7 stands in for the move that bindings must follow.
    figures[static_cast<std::size_t>(moved)].X0 += 7;
    std::vector<stFigure> whole = figures, within = figures;
    FollowBindings(whole, moved);
    const std::vector<int> group = BindingGroup(figures, moved);
    // The checks below use binary_search, so the group is required to be sorted and to contain the
    // moved figure.
    ASSERT_TRUE(std::is_sorted(group.begin(), group.end()));
    ASSERT_TRUE(std::binary_search(group.begin(), group.end(), moved));
    FollowBindings(within, moved, &group);
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      // Limiting the follow to the group must move exactly what an unlimited follow moves.
      ASSERT_EQ(BoxOf(within[k]), BoxOf(whole[k])) << "trial " << trial << " figure " << i;
      if (!std::binary_search(group.begin(), group.end(), i)) {
        // Outside the group even the unlimited follow must leave every figure as it was.
        ASSERT_EQ(BoxOf(whole[k]), BoxOf(figures[k])) << "trial " << trial << " figure " << i << " is outside";
      }
    }
  }
}

TEST(Binding, ABoundCurveMovesItsPointsWithItsParent) {
  stFigure curve = Fig(FigureKind::Curve, 10, 10, 30, 20, "K");
  curve.Points = {{10, 10}, {30, 15}, {20, 20}};
  std::vector<stFigure> figures = {Rect(0, 0, 100, 100, "P"), curve};
  ASSERT_TRUE(BindFigure(figures, 0, 1));
  // P moves by (5,5); the curve goes to P plus its offsets (10,10) = (15,15), and its points shift
  // by the same (5,5).
  DragTo(figures, 0, 50, 50, 55, 55);
  EXPECT_EQ(BoxOf(figures[1]), (Box{15, 15, 35, 25}));
  EXPECT_EQ(figures[1].Points, (std::vector<QPoint>{{15, 15}, {35, 20}, {25, 25}}));
}

TEST(Binding, BlankParentsAreNoBinding) {
  // Both P's own Guid and C's GuidParent are blank, so a textual match must not bind them.
  std::vector<stFigure> figures = {Rect(0, 0, 10, 10, "  "), Rect(20, 20, 30, 30, "B")};
  figures[1].GuidParent = "  ";
  DragTo(figures, 0, 5, 5, 8, 8);
  EXPECT_EQ(BoxOf(figures[1]), (Box{20, 20, 30, 30}));
  // Any whitespace, tab included, makes a Guid blank; a single non-space character does not.
  EXPECT_TRUE(IsBlankGuid(" \t"));
  EXPECT_FALSE(IsBlankGuid(" x"));
}

TEST(Binding, UnbindKeepsOffsetsAndChildren) {
  std::vector<stFigure> figures = ParentAndChild();
  figures.push_back(Rect(160, 125, 165, 130, "GC"));
  ASSERT_TRUE(BindFigure(figures, 1, 2));
  // Unbinding clears only GuidParent: the offsets stay and figures bound to the unbound one keep
  // their own parent.
  EXPECT_TRUE(UnbindFigure(figures, 1));
  EXPECT_TRUE(figures[1].GuidParent.isEmpty());
  EXPECT_EQ(figures[1].DeltaXParent, 50);
  EXPECT_EQ(figures[2].GuidParent, QStringLiteral("C"));
  // A second unbind of a figure with no parent reports false.
  EXPECT_FALSE(UnbindFigure(figures, 1));
  DragTo(figures, 0, 200, 150, 210, 150);
  EXPECT_EQ(BoxOf(figures[1]), (Box{150, 120, 170, 140}));
}

TEST(Clipboard, PasteTwicePutsBothCopiesAtTheSamePlace) {
  std::vector<stFigure> figures = {Rect(10, 10, 50, 40, "R")};
  figures[0].Name = QStringLiteral("Фигура_1");
  figures[0].Selected = true;
  stCopyPaste clip;
  // With nothing copied, paste returns -1 and adds nothing.
  EXPECT_EQ(PasteFigure(figures, clip, "X", 20), -1);
  ASSERT_TRUE(CopyFigure(figures, 0, clip));
  EXPECT_TRUE(clip.HasFigure);
  // Paste returns the index of the new figure, appended at the end.
  EXPECT_EQ(PasteFigure(figures, clip, "N1", 20), 1);
  EXPECT_EQ(PasteFigure(figures, clip, "N2", 20), 2);
  ASSERT_EQ(figures.size(), 3u);
  // Each copy is offset by 20 from the clipboard figure, (10,10)→(30,30), and the clipboard itself
  // keeps its box, so repeated pastes land in the same place.
  for (int i : {1, 2}) EXPECT_EQ(BoxOf(figures[static_cast<std::size_t>(i)]), (Box{30, 30, 70, 60}));
  EXPECT_EQ(figures[1].Guid, QStringLiteral("N1"));
  EXPECT_EQ(figures[2].Guid, QStringLiteral("N2"));
  // Selection moves to the newest paste.
  EXPECT_EQ(FindSelected(figures), 2);
  EXPECT_EQ(BoxOf(clip.Figure), (Box{10, 10, 50, 40}));
}

TEST(Clipboard, CopiesKeepTheirParentExceptTableCells) {
  std::vector<stFigure> figures = {Rect(0, 0, 100, 100, "P"), Rect(10, 10, 20, 20, "C"),
                                   Fig(FigureKind::Table, 30, 30, 40, 40, "T")};
  ASSERT_TRUE(BindFigure(figures, 0, 1));
  ASSERT_TRUE(BindFigure(figures, 0, 2));
  stCopyPaste clip;
  CopyFigure(figures, 1, clip);
  const int c = PasteFigure(figures, clip, "C2", 20);
  // A pasted plain figure keeps the clipboard's parent and offsets.
  EXPECT_EQ(figures[static_cast<std::size_t>(c)].GuidParent, QStringLiteral("P"));
  EXPECT_EQ(figures[static_cast<std::size_t>(c)].DeltaXParent, 10);
  CopyFigure(figures, 2, clip);
  const int t = PasteFigure(figures, clip, "T2", 20);
  // A pasted table cell loses its parent.
  EXPECT_TRUE(figures[static_cast<std::size_t>(t)].GuidParent.isEmpty());
}

TEST(Clipboard, APastedCurveMovesItsPoints) {
  stFigure curve = Fig(FigureKind::Curve, 0, 0, 10, 10);
  curve.Points = {{0, 0}, {10, 10}};
  std::vector<stFigure> figures = {curve};
  stCopyPaste clip;
  CopyFigure(figures, 0, clip);
  PasteFigure(figures, clip, "K2", 20);
  // Pasting shifts a curve's points by 20 as well as its corners.
  EXPECT_EQ(figures[1].Points, (std::vector<QPoint>{{20, 20}, {30, 30}}));
  EXPECT_EQ(BoxOf(figures[1]), (Box{20, 20, 30, 30}));
}

TEST(Clipboard, ACopiedPictureIsNotChangedThroughItsCopies) {
  stFigure pic = Fig(FigureKind::Picture, 0, 0, 10, 10);
  pic.Picture = QImage(4, 4, QImage::Format_RGB32);
  pic.Picture.fill(Qt::red);
  std::vector<stFigure> figures = {pic};
  stCopyPaste clip;
  CopyFigure(figures, 0, clip);
  PasteFigure(figures, clip, "P2", 20);
  // Writing to the paste and then to the original must reach neither the clipboard nor each other:
  // all four checked pixels stay red.
  figures[1].Picture.setPixel(0, 0, qRgb(0, 0, 255));
  figures[0].Picture.setPixel(1, 1, qRgb(0, 255, 0));
  EXPECT_EQ(clip.Figure.Picture.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(clip.Figure.Picture.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(figures[0].Picture.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(figures[1].Picture.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(Delete, ChildrenOfADeletedFigureAreUnbound) {
  std::vector<stFigure> figures = {Rect(0, 0, 100, 100, "P"), Rect(10, 10, 20, 20, "A"), Rect(30, 30, 40, 40, "B"),
                                   Rect(50, 50, 60, 60, "O")};
  ASSERT_TRUE(BindFigure(figures, 0, 1));
  ASSERT_TRUE(BindFigure(figures, 0, 2));
  ASSERT_TRUE(BindFigure(figures, 1, 3));
  std::vector<int> unbound;
  // Deleting P unbinds its children A and B; their indices are reported as they are after the
  // removal, 0 and 1.
  EXPECT_TRUE(DeleteFigure(figures, 0, &unbound));
  EXPECT_EQ(unbound, (std::vector<int>{0, 1})) << "their places after the deletion";
  ASSERT_EQ(figures.size(), 3u);
  EXPECT_TRUE(figures[0].GuidParent.isEmpty());
  EXPECT_TRUE(figures[1].GuidParent.isEmpty());
  // The child O of A keeps A as its parent, and deleting index 3 from the now three-figure list
  // fails.
  EXPECT_EQ(figures[1].DeltaXParent, 30);  // offsets stay, without effect
  EXPECT_EQ(figures[2].GuidParent, QStringLiteral("A"));
  EXPECT_FALSE(DeleteFigure(figures, 3));
}

TEST(BringToFront, MovesTheFigureLastUnlessItIsThere) {
  std::vector<stFigure> figures = {Rect(0, 0, 10, 10, "A"), Rect(5, 5, 15, 15, "B"), Rect(8, 8, 18, 18, "C")};
  figures[0].Selected = true;
  // A goes to the end, and B and C shift down one place each.
  EXPECT_TRUE(BringToFront(figures, 0));
  EXPECT_EQ(figures[2].Guid, QStringLiteral("A"));
  EXPECT_EQ(figures[0].Guid, QStringLiteral("B"));
  // The selected flag travels with the figure.
  EXPECT_TRUE(figures[2].Selected);
  // A figure already last is not moved and false is returned.
  EXPECT_FALSE(BringToFront(figures, 2));
  EXPECT_EQ(figures[2].Guid, QStringLiteral("A"));
  // A figure with the same box as the last one is still moved: the order is what changes.
  figures[1].X0 = 0, figures[1].Y0 = 0, figures[1].X1 = 10, figures[1].Y1 = 10;
  EXPECT_TRUE(BringToFront(figures, 1));
  EXPECT_EQ(figures[2].Guid, QStringLiteral("C"));
}

TEST(SameGeometry, CornersAndCurvePointsOfEveryFigure) {
  const std::vector<stFigure> figures = {Rect(0, 0, 10, 10, "A"), Rect(5, 5, 15, 15, "B")};
  std::vector<stFigure> other = figures;
  other[1].Selected = true;  // selection and the rest are not geometry
  other[1].Name = QStringLiteral("C");
  // Selection and names are not compared, only corners, curve points and the number of figures.
  EXPECT_TRUE(SameGeometry(figures, other));
  other[1].X1 += 1;
  EXPECT_FALSE(SameGeometry(figures, other));
  other = figures;
  other[0].Points.emplace_back(1, 1);
  EXPECT_FALSE(SameGeometry(figures, other));
  other = figures;
  other.pop_back();
  EXPECT_FALSE(SameGeometry(figures, other));
}

// What each kind still needs after its drawing, and what a double click on it starts.
TEST(FigureKinds, CompletionDoubleClickAndPicturePerKind) {
  struct Case {
    FigureKind kind;
    NewFigureCompletion completion;
    bool typesWhenSelected;  // a double click on it when it was already selected
    bool typesWhenNot;       // ... when it was not
    bool picture;
  };
  const Case cases[] = {
      {FigureKind::Line, NewFigureCompletion::None, false, false, false},
      {FigureKind::Rectangle, NewFigureCompletion::None, true, false, false},
      {FigureKind::RoundRect, NewFigureCompletion::None, false, false, false},
      {FigureKind::Ellipse, NewFigureCompletion::None, false, false, false},
      {FigureKind::Triangle, NewFigureCompletion::None, false, false, false},
      {FigureKind::SquareTriangle, NewFigureCompletion::None, false, false, false},
      {FigureKind::Strelka, NewFigureCompletion::None, false, false, false},
      {FigureKind::DoubleStrelka, NewFigureCompletion::None, false, false, false},
      {FigureKind::Romb, NewFigureCompletion::None, false, false, false},
      {FigureKind::Text, NewFigureCompletion::TypedText, true, false, false},
      {FigureKind::Picture, NewFigureCompletion::PictureFile, false, false, true},
      {FigureKind::Photo, NewFigureCompletion::CameraFrame, false, false, true},
      {FigureKind::Table, NewFigureCompletion::TableCells, true, true, false},
      {FigureKind::Curve, NewFigureCompletion::None, false, false, false},
      {FigureKind::None, NewFigureCompletion::None, false, false, false},
  };
  for (const Case& c : cases) {
    stFigure f;
    // The kind is set through the raw Vid byte, the same field a loaded file fills in.
    f.Vid = static_cast<std::uint8_t>(c.kind);
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(CompletionOf(f), c.completion);
    // Only Table starts text editing on a double click when it was not already selected; Rectangle
    // and Text need the prior selection.
    EXPECT_EQ(DoubleClickEditsText(f, true), c.typesWhenSelected);
    EXPECT_EQ(DoubleClickEditsText(f, false), c.typesWhenNot);
    // Only Picture and Photo show a picture.
    EXPECT_EQ(ShowsPicture(f), c.picture);
  }
  // A kind a damaged file made up needs nothing and starts nothing.
  stFigure unknown;
  unknown.Vid = 200;
  EXPECT_EQ(CompletionOf(unknown), NewFigureCompletion::None);
  EXPECT_FALSE(DoubleClickEditsText(unknown, true));
}

}  // namespace
}  // namespace korvan
