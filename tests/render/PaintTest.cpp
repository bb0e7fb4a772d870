// Pixels of painted figures: the geometry each kind fixes, pens and brushes, marks, grid, and
// figures at impossible places that must still paint without harm.

#include <gtest/gtest.h>

#include <climits>

#include "common/QtPrinters.h"
#include "render/FigureGeometry.h"
#include "render/RenderTestUtil.h"

namespace korvan {
namespace {

using test::Fig;
using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::kWhite;
using test::Paint;
using test::Painted;

// One expected pixel: its position, colour, and a reason printed when it differs.
struct PixelCase {
  int x, y;
  ColorRef color;
  const char* why;
};

// Checks every case and prints the label, coordinates and reason for each mismatch, so one call
// reports all wrong pixels instead of stopping at the first.
void ExpectPixels(const Painted& p, std::initializer_list<PixelCase> cases, const char* what) {
  for (const PixelCase& c : cases)
    EXPECT_EQ(p.At(c.x, c.y), c.color) << what << ": (" << c.x << ", " << c.y << ") " << c.why;
}

TEST(RenderPaint, FilledRectangleCoversBothCornersInclusive) {
  const Painted p = Paint({Fig(FigureKind::Rectangle, 10, 10, 20, 20, 1)});
  // Both corners 10 and 20 are painted, giving 11 columns times 11 rows = 121 pixels, and nothing
  // outside the box on the whole 200 x 160 image.
  EXPECT_EQ(p.CountNot(kWhite, 0, 0, 199, 159), 11 * 11);
  EXPECT_EQ(p.CountNot(kWhite, 10, 10, 20, 20), 11 * 11);
  ExpectPixels(p,
               {{10, 10, kBlack, "frame"},
                {20, 20, kBlack, "frame"},
                {15, 15, kRed, "brush inside"},
                {11, 19, kRed, "brush inside"},
                {9, 15, kWhite, "left of it"},
                {21, 15, kWhite, "right of it"}},
               "filled");
}

TEST(RenderPaint, OutlineRectangleDrawsTheSameOuterPixels) {
  const Painted filled = Paint({Fig(FigureKind::Rectangle, 10, 10, 20, 20, 1)});
  const Painted outline = Paint({Fig(FigureKind::Rectangle, 10, 10, 20, 20, 0)});
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // The edge pixels are those on x = 10, x = 20, y = 10 or y = 20 inside the box; the outline
      // must be black exactly there and white everywhere else in the 40 x 40 corner.
      const bool edge = (x == 10 || x == 20 || y == 10 || y == 20) && x >= 10 && x <= 20 && y >= 10 && y <= 20;
      EXPECT_EQ(outline.Is(x, y, kBlack), edge) << x << ',' << y;
      if (edge) {
        // The filled version draws the same frame pixels, its brush only inside them.
        EXPECT_TRUE(filled.Is(x, y, kBlack)) << x << ',' << y;
      }
    }
}

TEST(RenderPaint, BackwardsFilledRectangleNormalisesItsWidenedCorners) {
  // (X0, Y0, X1 + 1, Y1 + 1) = (20, 20, 11, 11) normalises to 11 .. 19.
  const Painted p = Paint({Fig(FigureKind::Rectangle, 20, 20, 10, 10, 1)});
  // 11..19 inclusive is 9 pixels each way, 81 in all; the corner (20, 20) given first is left out.
  EXPECT_EQ(p.CountNot(kWhite, 0, 0, 199, 159), 9 * 9);
  EXPECT_TRUE(p.Is(11, 11, kBlack));
  EXPECT_TRUE(p.Is(19, 19, kBlack));
  EXPECT_TRUE(p.Is(20, 20, kWhite));
}

TEST(RenderPaint, TrianglesKeepApexOnY0AndRightAngleAtX0Y1) {
  // Upright.
  Painted p = Paint({Fig(FigureKind::Triangle, 20, 20, 80, 60)});
  // In the box 20..80 x 20..60 the apex sits at x = (20 + 80) / 2 = 50 on y = 20 and the base runs
  // along y = 60, with the box's top corners outside the triangle.
  ExpectPixels(p,
               {{50, 20, kBlack, "apex in the middle of the Y0 edge"},
                {50, 19, kWhite, "nothing above the apex"},
                {20, 60, kBlack, "base left"},
                {50, 60, kBlack, "base"},
                {79, 60, kBlack, "base right"},
                {21, 21, kWhite, "top-left corner of the box is outside"},
                {79, 21, kWhite, "top-right corner of the box is outside"},
                {50, 40, kWhite, "outline only"}},
               "triangle");
  // Dragged upward: upside down.
  p = Paint({Fig(FigureKind::Triangle, 20, 60, 80, 20, 1)});
  // With Y0 = 60 below Y1 = 20 the apex moves to the bottom edge and the base to y = 20, and the
  // fill is red inside.
  ExpectPixels(p,
               {{50, 60, kBlack, "apex on the Y0 edge, now at the bottom"},
                {50, 20, kBlack, "base along Y1 at the top"},
                {21, 59, kWhite, "bottom-left corner outside"},
                {50, 30, kRed, "filled"}},
               "upside-down triangle");
  // Right triangle: the right angle at (X0, Y1) for either drag direction.
  p = Paint({Fig(FigureKind::SquareTriangle, 20, 20, 80, 60, 1)});
  // The vertical leg runs along X0 = 20 from y = 20 to the right angle at (20, 60), and the
  // horizontal leg along Y1 = 60.
  ExpectPixels(p,
               {{20, 20, kBlack, "top of the vertical leg"},
                {20, 40, kBlack, "vertical leg on X0"},
                {20, 60, kBlack, "right angle"},
                {50, 60, kBlack, "horizontal leg on Y1"},
                {25, 55, kRed, "inside"},
                {75, 25, kWhite, "beyond the hypotenuse"}},
               "right triangle");
  // With X0 = 80 right of X1 = 20 the vertical leg follows X0 to the right side: the triangle is
  // mirrored rather than normalised.
  p = Paint({Fig(FigureKind::SquareTriangle, 80, 20, 20, 60, 1)});
  ExpectPixels(p,
               {{80, 40, kBlack, "vertical leg on X0 = 80"},
                {80, 60, kBlack, "right angle at (X0, Y1)"},
                {75, 55, kRed, "inside"},
                {25, 25, kWhite, "beyond the hypotenuse"}},
               "mirrored right triangle");
}

TEST(RenderPaint, RhombusTouchesTheEdgeMiddles) {
  // The four vertices sit at the middles of the box edges: x = (20 + 80) / 2 = 50 and y = (20 +
  // 60) / 2 = 40.
  const Painted p = Paint({Fig(FigureKind::Romb, 20, 20, 80, 60, 1)});
  ExpectPixels(p,
               {{20, 40, kBlack, "left vertex"},
                {50, 20, kBlack, "top vertex"},
                {80, 40, kBlack, "right vertex"},
                {50, 60, kBlack, "bottom vertex"},
                {50, 40, kRed, "centre filled"},
                {22, 22, kWhite, "corner of the box outside"},
                {78, 58, kWhite, "corner of the box outside"}},
               "rhombus");
}

TEST(RenderPaint, EllipseAndRoundRectStayInsideTheirBoxes) {
  // The ellipse's box is (X0, Y0, X1, Y1) with no + 1: it reaches X1 - 1.
  Painted p = Paint({Fig(FigureKind::Ellipse, 10, 10, 51, 31)});
  // Every non-white pixel on the image lies within 10..50 x 10..30, that is X1 - 1 = 50 and Y1 - 1
  // = 30.
  EXPECT_EQ(p.CountNot(kWhite, 0, 0, 199, 159), p.CountNot(kWhite, 10, 10, 50, 30));
  // Each of the four sides of that box holds at least one outline pixel, so the ellipse touches
  // all of them.
  EXPECT_GT(p.Count(kBlack, 10, 10, 10, 30), 0);
  EXPECT_GT(p.Count(kBlack, 50, 10, 50, 30), 0);
  EXPECT_GT(p.Count(kBlack, 10, 10, 50, 10), 0);
  EXPECT_GT(p.Count(kBlack, 10, 30, 50, 30), 0);
  EXPECT_TRUE(p.Is(30, 20, kWhite)) << "outline only";
  // The same box given backwards and filled covers the same pixels, with the brush in the middle.
  p = Paint({Fig(FigureKind::Ellipse, 51, 31, 10, 10, 1)});
  EXPECT_TRUE(p.Is(30, 20, kRed));
  EXPECT_EQ(p.CountNot(kWhite, 0, 0, 199, 159), p.CountNot(kWhite, 10, 10, 50, 30));

  // Rounded rectangle: (X0, Y0, X1 + 1, Y1 + 1) with 30-pixel corner ellipses.
  p = Paint({Fig(FigureKind::RoundRect, 10, 10, 100, 60, 1)});
  // The corner arcs cut off (10, 10) and (13, 13), while the straight edges reach X1 = 100 and Y1
  // = 60 themselves.
  ExpectPixels(p,
               {{10, 10, kWhite, "corner cut off"},
                {13, 13, kWhite, "still outside the corner arc"},
                {10, 35, kBlack, "straight left edge"},
                {55, 10, kBlack, "straight top edge"},
                {100, 35, kBlack, "right edge at X1"},
                {55, 60, kBlack, "bottom edge at Y1"},
                {55, 35, kRed, "filled"}},
               "round rect");
  // The same figure with the radius set to 0 through the state callback.
  p = Paint({Fig(FigureKind::RoundRect, 10, 10, 100, 60, 1)}, 200, 160, kWhite, {},
            [](EditorState& s) { s.RoundRectRadius = 0; });
  EXPECT_TRUE(p.Is(10, 10, kBlack)) << "a zero radius leaves square corners";
}

TEST(RenderPaint, ArrowHeadsAndTailDot) {
  // A filled arrow from (20, 50) to (120, 50): the head points are 88.46 along and 4.20 off the
  // shaft, truncated toward zero on the image: (108, 45) and (108, 54).
  Painted p = Paint({Fig(FigureKind::Strelka, 20, 50, 120, 50, 1)});
  // Pixels 4 above and 4 left of (20, 50) are the tail dot's outline, with the brush at its
  // centre; right of the dot the shaft is black again.
  ExpectPixels(p,
               {{108, 45, kBlack, "+20 head point"},
                {108, 54, kBlack, "-20 head point"},
                {112, 50, kRed, "head filled with the brush"},
                {108, 43, kWhite, "nothing beyond the head point"},
                {108, 56, kWhite, "nothing beyond the head point"},
                {60, 50, kBlack, "shaft"},
                {20, 46, kBlack, "tail dot top"},
                {16, 50, kBlack, "tail dot left"},
                {20, 50, kRed, "tail dot filled"},
                {24, 50, kBlack, "shaft right of the dot"}},
               "arrow");
  // Outline head: two lines from the tip, nothing between them.
  p = Paint({Fig(FigureKind::Strelka, 20, 50, 120, 50, 0)});
  // In the outline arrow the pixels just above and below the shaft inside the head are white: the
  // head is two strokes, not a filled triangle.
  EXPECT_TRUE(p.Is(112, 49, kWhite));
  EXPECT_TRUE(p.Is(112, 51, kWhite));
  // Each stroke runs from the tip back to a head point, so some black lies in the small boxes
  // between tip and head points.
  EXPECT_GT(p.Count(kBlack, 108, 45, 111, 47), 0);
  EXPECT_GT(p.Count(kBlack, 108, 53, 111, 54), 0);

  // Double arrow: a head at each end, no tail dot; the start head points are (31, 54), (31, 45).
  p = Paint({Fig(FigureKind::DoubleStrelka, 20, 50, 120, 50, 1)});
  // The start head mirrors the end one: 120 - 88.46 = 31.54 truncates to 31, as 20 + 88.46 =
  // 108.46 gives 108, and 50 + 4.20 and 50 - 4.20 give rows 54 and 45.
  ExpectPixels(p,
               {{108, 45, kBlack, "head at (X1, Y1)"},
                {108, 54, kBlack, "head at (X1, Y1)"},
                {31, 45, kBlack, "head at (X0, Y0)"},
                {31, 54, kBlack, "head at (X0, Y0)"},
                {28, 50, kRed, "filled head at the start"},
                {112, 50, kRed, "filled head at the end"},
                {16, 50, kWhite, "no tail dot"},
                {20, 46, kWhite, "no tail dot"}},
               "double arrow");
}

TEST(RenderPaint, DashedArrowShowsTheSceneBackgroundInItsHeadAndDot) {
  struct Row {
    int penStyle;
    ColorRef headFill;
  };
  // Pen style 0 keeps the red brush in head and dot; styles 1 and 2, whose on-off patterns are
  // measured in PenStylesAndGapColours, fill them with the scene background.
  for (const Row r : {Row{0, kRed}, Row{1, kGreen}, Row{2, kGreen}}) {
    stFigure f = Fig(FigureKind::Strelka, 20, 50, 120, 50, 1);
    f.PenStyle = static_cast<std::uint8_t>(r.penStyle);
    // The scene background is green here, so a green head can only come from the background and
    // not from the red brush.
    const Painted p = Paint({f}, 200, 160, kGreen);
    EXPECT_EQ(p.At(112, 50), r.headFill) << "pen style " << r.penStyle;
    EXPECT_EQ(p.At(20, 50), r.headFill) << "tail dot, pen style " << r.penStyle;
  }
}

TEST(RenderPaint, HatchDirections) {
  // Inside a 100 x 100 filled rectangle: which neighbours of a hatch pixel are hatch pixels too.
  struct Row {
    int style;
    bool right, down, downRight, upRight;
  };
  // For each hatch style, which neighbours of one hatch pixel are hatch pixels too.
  const Row rows[] = {
      {2, true, false, false, false},  // horizontal
      {3, false, true, false, false},  // vertical
      {4, false, false, true, false},  // forward diagonal: down from left to right
      {5, false, false, false, true},  // backward diagonal: up from left to right
  };
  for (const Row& r : rows) {
    stFigure f = Fig(FigureKind::Rectangle, 10, 10, 110, 110, 1);
    f.BrushStyle = static_cast<std::uint8_t>(r.style);
    const Painted p = Paint({f});
    // Searches the 40..49 square row by row for the first red pixel; the loop conditions stop both
    // loops once one is found.
    int hx = -1, hy = -1;
    for (int y = 40; y < 50 && hx < 0; ++y)
      for (int x = 40; x < 50 && hx < 0; ++x)
        if (p.Is(x, y, kRed)) hx = x, hy = y;
    ASSERT_GE(hx, 0) << "style " << r.style << " draws no hatch";
    // A horizontal hatch continues to the right only, a vertical one downward only, and the
    // diagonals to the lower or upper right.
    EXPECT_EQ(p.Is(hx + 1, hy, kRed), r.right) << "style " << r.style;
    EXPECT_EQ(p.Is(hx, hy + 1, kRed), r.down) << "style " << r.style;
    EXPECT_EQ(p.Is(hx + 1, hy + 1, kRed), r.downRight) << "style " << r.style;
    EXPECT_EQ(p.Is(hx + 1, hy - 1, kRed), r.upRight) << "style " << r.style;
    // Between the lines the background shows, not the brush colour.
    EXPECT_GT(p.Count(kWhite, 40, 40, 60, 60), 300) << "style " << r.style;
  }
  // Cross and diagonal cross hold both directions of their pair.
  for (int style : {6, 7}) {
    stFigure f = Fig(FigureKind::Rectangle, 10, 10, 110, 110, 1);
    f.BrushStyle = static_cast<std::uint8_t>(style);
    const Painted p = Paint({f});
    // a and b record whether each direction of the pair occurs somewhere in 30..89 as a run of
    // three red pixels.
    bool a = false, b = false;
    for (int y = 30; y < 90; ++y)
      for (int x = 30; x < 90; ++x) {
        if (!p.Is(x, y, kRed)) continue;
        if (style == 6) {
          a = a || (p.Is(x + 1, y, kRed) && p.Is(x + 2, y, kRed));
          b = b || (p.Is(x, y + 1, kRed) && p.Is(x, y + 2, kRed));
        } else {
          a = a || (p.Is(x + 1, y + 1, kRed) && p.Is(x + 2, y + 2, kRed));
          b = b || (p.Is(x + 1, y - 1, kRed) && p.Is(x + 2, y - 2, kRed));
        }
      }
    EXPECT_TRUE(a && b) << "style " << style;
    EXPECT_GT(p.Count(kWhite, 40, 40, 60, 60), 250) << "style " << style;
  }
  // Clear brush: nothing inside.
  stFigure f = Fig(FigureKind::Rectangle, 10, 10, 110, 110, 1);
  // Brush style 1 is clear: the 99 x 99 inside, 11..109, stays white and only the frame is drawn.
  f.BrushStyle = 1;
  EXPECT_EQ(Paint({f}).Count(kWhite, 11, 11, 109, 109), 99 * 99);
}

TEST(RenderPaint, PenStylesAndGapColours) {
  // Counts the pixels of one colour on row 50 from x = 10 to 109, which are the line's 100 drawn
  // pixels, since the end point x = 110 is left out.
  auto along = [](const Painted& p, ColorRef c) { return p.Count(c, 10, 50, 109, 50); };
  struct Row {
    int penStyle, brushStyle;
    int black;      // pen pixels on the 100-pixel line
    ColorRef gaps;  // colour of the rest
  };
  // Pen 1: 100 = 4 * 24 + 4, so 4 * 18 = 72 on plus 4 more gives 76. Pen 2: 100 = 16 * 6 + 4, so
  // 16 * 3 = 48 plus 3 more gives 51. A solid brush fills the gaps with its green.
  const Row rows[] = {
      {0, 0, 100, kBlack},
      {1, 0, 76, kGreen},  // 18 on, 6 off: four full periods and 4 more on
      {2, 0, 51, kGreen},  // 3 on, 3 off: sixteen periods and 3 more on
      {1, 1, 76, kWhite},  // a clear brush leaves the gaps transparent
      {2, 4, 51, kWhite},  // so does a hatched one
      {5, 0, 0, kWhite},   // clear pen
  };
  for (const Row& r : rows) {
    stFigure f = Fig(FigureKind::Line, 10, 50, 110, 50);
    f.PenStyle = static_cast<std::uint8_t>(r.penStyle);
    f.BrushStyle = static_cast<std::uint8_t>(r.brushStyle);
    f.BrushColor = kGreen;
    const Painted p = Paint({f});
    EXPECT_EQ(along(p, kBlack), r.black) << "pen " << r.penStyle << " brush " << r.brushStyle;
    // A solid pen leaves no gaps, so all 100 pixels are black; otherwise the gaps take the rest,
    // 100 - 76 = 24 or 100 - 51 = 49, and a clear pen leaves all 100 white.
    EXPECT_EQ(along(p, r.gaps), r.gaps == kBlack ? 100 : 100 - r.black)
        << "pen " << r.penStyle << " brush " << r.brushStyle;
    EXPECT_TRUE(p.Is(110, 50, kWhite)) << "the end point is left out";
  }
  // A wide pen is as wide as asked.
  stFigure wide = Fig(FigureKind::Line, 10, 50, 110, 50);
  wide.PenWidth = 5;
  const Painted p = Paint({wide});
  // A vertical cut at x = 60 through rows 40..60 crosses exactly 5 black pixels.
  EXPECT_EQ(p.Count(kBlack, 60, 40, 60, 60), 5);
}

TEST(RenderPaint, PicturesStretchAndMirror) {
  QImage pic(2, 2, QImage::Format_RGB32);
  pic.setPixel(0, 0, qRgb(255, 0, 0));
  pic.setPixel(1, 0, qRgb(0, 255, 0));
  pic.setPixel(0, 1, qRgb(0, 0, 255));
  pic.setPixel(1, 1, qRgb(0, 0, 0));
  stFigure f = Fig(FigureKind::Picture, 10, 10, 30, 30);
  f.Picture = pic;
  // The 2 x 2 picture is stretched over 10..29 each way, so each source pixel covers a 10 x 10
  // block.
  Painted p = Paint({f});
  ExpectPixels(p,
               {{10, 10, kRed, "top-left source pixel"},
                {19, 19, kRed, "still the top-left one"},
                {20, 10, kGreen, "top-right"},
                {10, 29, kBlue, "bottom-left"},
                {29, 29, kBlack, "bottom-right"},
                {30, 30, kWhite, "right and bottom edges exclusive"},
                {30, 15, kWhite, "right edge exclusive"}},
               "picture");
  // Corners given backwards mirror the picture over the same pixels.
  f.X0 = 30, f.Y0 = 30, f.X1 = 10, f.Y1 = 10;
  // The mirrored case is checked with the Photo kind, so it goes through the same stretching.
  f.Vid = static_cast<std::uint8_t>(FigureKind::Photo);
  p = Paint({f});
  // Corners (30, 30) and (10, 10) cover the same 10..29 pixels flipped on both axes: the black
  // bottom-right source pixel lands top-left.
  ExpectPixels(p,
               {{10, 10, kBlack, "mirrored both ways"},
                {29, 29, kRed, "mirrored both ways"},
                {29, 10, kBlue, "mirrored"},
                {10, 29, kGreen, "mirrored"},
                {30, 30, kWhite, "outside"}},
               "mirrored picture");
  // No picture: nothing but the marks.
  stFigure empty = Fig(FigureKind::Picture, 10, 10, 30, 30);
  // No picture is set, only the selection, so just the marks are drawn.
  empty.Selected = true;
  p = Paint({empty});
  EXPECT_TRUE(p.Is(20, 20, kWhite));
  // A 6-pixel mark centred on the corner (10, 10) spans 7..12, which holds (8, 8).
  EXPECT_TRUE(p.Is(8, 8, kBlack)) << "top-left mark";
}

TEST(RenderPaint, Curves) {
  stFigure f = Fig(FigureKind::Curve, 0, 0, 0, 0);
  // A single point makes no segment.
  f.Points = {{10, 10}};
  EXPECT_EQ(Paint({f}).CountNot(kWhite, 0, 0, 199, 159), 0) << "one point shows nothing";
  f.Points = {{10, 10}, {60, 10}, {60, 60}};
  Painted p = Paint({f});
  // The strokes (10, 10)-(60, 10) and (60, 10)-(60, 60) cover 10..59 on row 10 and 10..59 on
  // column 60: 50 + 50 = 100.
  EXPECT_EQ(p.Count(kBlack), 100) << "two 50-pixel strokes, the last point left out";
  EXPECT_TRUE(p.Is(60, 59, kBlack));
  EXPECT_TRUE(p.Is(60, 60, kWhite));
  // VidFill 1 closes the polygon back to (10, 10) and fills it: (50, 20) lies above the closing
  // diagonal, inside, and (20, 50) below it, outside.
  f.VidFill = 1;
  p = Paint({f});
  EXPECT_TRUE(p.Is(50, 20, kRed)) << "closed polygon, filled";
  EXPECT_TRUE(p.Is(20, 50, kWhite));
  // An empty point list draws nothing at all.
  f.Points.clear();
  EXPECT_EQ(Paint({f}).CountNot(kWhite, 0, 0, 199, 159), 0);
}

TEST(RenderPaint, FiguresPaintInListOrder) {
  stFigure below = Fig(FigureKind::Rectangle, 10, 10, 50, 50, 1);
  stFigure above = Fig(FigureKind::Rectangle, 30, 30, 70, 70, 1);
  above.BrushColor = kBlue;
  // The boxes overlap on 30..50; the figure later in the list paints over the earlier one.
  EXPECT_TRUE(Paint({below, above}).Is(40, 40, kBlue));
  EXPECT_TRUE(Paint({above, below}).Is(40, 40, kRed));
}

TEST(RenderMarks, EightMarksWrittenBackAndFilled) {
  stFigure f = Fig(FigureKind::Line, 10, 10, 100, 50);
  f.Selected = true;
  const Painted p = Paint({f});
  const stFigure& out = p.scene.Figures[0];
  // The painted copy of the scene carries the mark rectangles written back, equal to MarkRectsOf
  // with a mark size of 6.
  EXPECT_EQ(out.MarkRects, MarkRectsOf(f, 6));
  for (const MarkRect& m : out.MarkRects) {
    // 6 x 6 pixels, right and bottom exclusive. The dotted frame drawn afterwards crosses each
    // mark through its centre, its gaps in the background colour; the corners stay.
    for (const auto& [x, y] : {std::pair{m.Left, m.Top}, {m.Right - 1, m.Top}, {m.Left, m.Bottom - 1},
                              {m.Right - 1, m.Bottom - 1}, {m.Left + 1, m.Top + 1}, {m.Right - 2, m.Bottom - 2}})
      EXPECT_TRUE(p.Is(x, y, kBlack)) << x << ',' << y;
    // The pixels just above the top and at the exclusive bottom are white, so each mark is exactly
    // 6 rows high.
    EXPECT_TRUE(p.Is(m.Left, m.Top - 1, kWhite)) << m.Left << ',' << m.Top;
    EXPECT_TRUE(p.Is(m.Left, m.Bottom, kWhite)) << m.Left << ',' << m.Bottom;
    // At least 30 of the 36 mark pixels stay black; the frame's gaps whiten a few through the
    // centre.
    EXPECT_GE(p.Count(kBlack, m.Left, m.Top, m.Right - 1, m.Bottom - 1), 30) << m.Left << ',' << m.Top;
  }
  // The corner (10, 10) with a 6-pixel mark gives Left 7 and Right 13, so (6, 6) is outside it.
  EXPECT_TRUE(p.Is(6, 6, kWhite));
  EXPECT_TRUE(p.Is(13, 7, kWhite)) << "right edge of the top-left mark is exclusive";
  // The dotted frame on the box: mark colour and background alternate along the top edge.
  const int dots = p.Count(kBlack, 14, 10, 51, 10), gaps = p.Count(kWhite, 14, 10, 51, 10);
  EXPECT_GT(dots, 10);
  EXPECT_GT(gaps, 10);
  EXPECT_EQ(dots + gaps, 38);
  // The painter writes the mark colour it used back into the state.
  EXPECT_EQ(p.state.MarkColor, kBlack);
  // The only figure, at index 0, is selected.
  EXPECT_EQ(p.result.LastSelected, 0);
}

TEST(RenderMarks, MarkColourIsTheInvertedBackground) {
  for (const ColorRef bg : {kWhite, kBlack, ColorRef{0x336699}}) {
    stFigure f = Fig(FigureKind::Line, 10, 10, 100, 50);
    f.Selected = true;
    const Painted p = Paint({f}, 200, 160, bg);
    // For example white gives black, and 0x336699 inverted and masked to 24 bits gives 0xCC9966.
    const ColorRef mark = ~bg & 0xFFFFFF;
    EXPECT_EQ(p.state.MarkColor, mark) << std::hex << bg;
    EXPECT_TRUE(p.Is(8, 8, mark)) << std::hex << bg;
    // Row 50 is the box's bottom edge, Y1 = 50, checked over the same 38-pixel stretch as the top
    // edge.
    EXPECT_GT(p.Count(mark, 14, 50, 51, 50), 10) << "dotted frame, background " << std::hex << bg;
    EXPECT_EQ(p.Count(mark, 14, 50, 51, 50) + p.Count(bg, 14, 50, 51, 50), 38) << std::hex << bg;
  }
}

TEST(RenderMarks, BackwardsFigureLooksLikeForwards) {
  for (const FigureKind k : {FigureKind::Rectangle, FigureKind::Ellipse, FigureKind::Text, FigureKind::Picture}) {
    stFigure a = Fig(k, 20, 30, 120, 90);
    a.Selected = true;
    stFigure b = Fig(k, 120, 90, 20, 30);
    b.Selected = true;
    const Painted pa = Paint({a}), pb = Paint({b});
    // Mark rectangles and picture must both match the forwards figure, so marks follow the
    // normalised box.
    EXPECT_EQ(pb.scene.Figures[0].MarkRects, pa.scene.Figures[0].MarkRects) << int(k);
    EXPECT_EQ(pa.image, pb.image) << int(k);
  }
}

TEST(RenderMarks, LaterFiguresCoverEarlierMarksAndCurvesBeingDrawnHaveNone) {
  stFigure selected = Fig(FigureKind::Line, 10, 10, 100, 50);
  selected.Selected = true;
  stFigure cover = Fig(FigureKind::Rectangle, 0, 0, 20, 20, 1);
  cover.BrushColor = kBlue;
  // The rectangle over 0..20, painted after the selected line, hides the line's top-left mark at
  // (9, 9).
  EXPECT_TRUE(Paint({selected, cover}).Is(9, 9, kBlue));

  stFigure curve = Fig(FigureKind::Curve, 10, 10, 100, 50);
  curve.Points = {{10, 10}, {100, 50}};
  curve.Selected = true;
  // MousePressed alone means the curve is being drawn, and its marks are left out; with
  // DragExisting as well the marks return.
  PaintOptions drawing;
  drawing.MousePressed = true;
  EXPECT_TRUE(Paint({curve}, 200, 160, kWhite, drawing).Is(8, 8, kWhite)) << "being drawn";
  drawing.DragExisting = true;
  EXPECT_TRUE(Paint({curve}, 200, 160, kWhite, drawing).Is(8, 8, kBlack)) << "being dragged";
  EXPECT_TRUE(Paint({curve}).Is(8, 8, kBlack)) << "at rest";
  // Codes that are no kind draw nothing but still get marks.
  for (const int code : {0, 15, 200}) {
    stFigure odd = Fig(FigureKind::Line, 10, 10, 100, 50);
    odd.Vid = static_cast<std::uint8_t>(code);
    odd.Selected = true;
    const Painted p = Paint({odd});
    EXPECT_TRUE(p.Is(8, 8, kBlack)) << code;
    // (50, 30) lies on the line's path; white there shows an unknown code drew no line.
    EXPECT_TRUE(p.Is(50, 30, kWhite)) << code;
  }
}

TEST(RenderScene, BackgroundComesFromTheSceneWhileItHasFigures) {
  // With no figures the image keeps the state's blue even though the scene's colour is green.
  Painted p = Paint({}, 50, 40, kGreen, {}, [](EditorState& s) { s.BackgroundColor = kBlue; });
  EXPECT_EQ(p.Count(kBlue), 50 * 40) << "an empty scene keeps the window's colour";
  EXPECT_EQ(p.state.BackgroundColor, kBlue);
  // Nothing selected is reported as -1.
  EXPECT_EQ(p.result.LastSelected, -1);
  // A single degenerate line counts as a figure, and then the scene's green paints the image and
  // is copied into the state.
  p = Paint({Fig(FigureKind::Line, 0, 0, 0, 0)}, 50, 40, kGreen, {}, [](EditorState& s) { s.BackgroundColor = kBlue; });
  EXPECT_EQ(p.Count(kGreen), 50 * 40);
  EXPECT_EQ(p.state.BackgroundColor, kGreen) << "taken over from the scene";
}

TEST(RenderScene, GridLines) {
  constexpr ColorRef grid = 0xC0C0C0;
  Painted p = Paint({}, 1280, 1024, kWhite, {}, [](EditorState& s) { s.GridEnabled = true; });
  // Row 7 lies between grid rows, so its grid pixels are exactly the vertical lines at multiples
  // of 20.
  for (int x = 0; x < 1280; ++x) ASSERT_EQ(p.Is(x, 7, grid), x % 20 == 0) << x;
  for (int y = 0; y < 1024; ++y) ASSERT_EQ(p.Is(7, y, grid), y % 20 == 0) << y;
  // 1260 = 63 * 20 and 1020 = 51 * 20 are the last grid lines; (1279, 1023) is on neither.
  EXPECT_TRUE(p.Is(1260, 1023, grid));
  EXPECT_TRUE(p.Is(1279, 1020, grid));
  EXPECT_TRUE(p.Is(1279, 1023, kWhite));

  struct Row {
    int step;
    int gridPixels;  // on a 50 x 40 image
  };
  // Step 0 or negative draws no grid; step 1 covers all 50 * 40 = 2000 pixels; step 100 leaves
  // only x = 0 and y = 0, 50 + 40 - 1 = 89 sharing (0, 0); step 25 gives columns 0 and 25 and rows
  // 0 and 25, 2 * 40 + 2 * 50 - 4 crossings = 176.
  for (const Row r : {Row{0, 0}, Row{-5, 0}, Row{1, 2000}, Row{100, 50 + 40 - 1}, Row{25, 2 * 40 + 2 * 50 - 4}}) {
    p = Paint({}, 50, 40, kWhite, {}, [&](EditorState& s) {
      s.GridEnabled = true;
      s.GridStep = r.step;
    });
    EXPECT_EQ(p.Count(grid), r.gridPixels) << "step " << r.step;
  }
  // A step set without GridEnabled draws no grid.
  p = Paint({}, 50, 40, kWhite, {}, [](EditorState& s) { s.GridStep = 1; });
  EXPECT_EQ(p.Count(grid), 0) << "grid switched off";
  // Figures lie over the grid.
  p = Paint({Fig(FigureKind::Rectangle, 10, 10, 30, 30, 1)}, 50, 40, kWhite, {},
            [](EditorState& s) { s.GridEnabled = true; });
  // (20, 20) is on a grid crossing, but the rectangle's brush covers it.
  EXPECT_TRUE(p.Is(20, 20, kRed));
}

TEST(RenderScene, EveryKindSurvivesOddCoordinates) {
  struct Box {
    int x0, y0, x1, y1;
  };
  const Box boxes[] = {
      {20, 20, 120, 90},                  // forwards
      {120, 90, 20, 20},                  // backwards
      {50, 50, 50, 50},                   // a point
      {50, 20, 50, 90},                   // no width
      {-500, -500, -20, -20},             // off the image
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
      {INT_MIN, 30, INT_MAX, 30},
      {INT_MAX, INT_MIN, 40, 40},
  };
  QImage pic(3, 2, QImage::Format_RGB32);
  pic.fill(Qt::green);
  // Every code 0..15, outline and filled, over every box including the 32-bit extremes; only the
  // image size and the stored marks are checked.
  for (int kind = 0; kind <= 15; ++kind)
    for (int fill = 0; fill <= 1; ++fill)
      for (const Box& b : boxes) {
        stFigure f = Fig(static_cast<FigureKind>(kind), b.x0, b.y0, b.x1, b.y1, fill);
        f.Selected = true;
        f.ShowStrelki = true;
        // Width and Height get an ordinary and a huge value.
        f.Width = 3.5;
        f.Height = 1e300;
        f.Text = QStringLiteral("Текст в фигуре, довольно длинный-длинный");
        f.PenWidth = kind % 3 == 0 ? 3 : 1;
        f.PenStyle = static_cast<std::uint8_t>(kind % 3);
        f.Picture = pic;
        f.Points = {{b.x0, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
        PaintOptions caret;
        caret.CaretShown = true;
        Painted p = Paint({f}, 160, 120, kWhite, caret, [](EditorState& s) { s.CaretPos = 5; });
        const std::string where = "kind " + std::to_string(kind) + " fill " + std::to_string(fill) + " at " +
                                  std::to_string(b.x0) + "," + std::to_string(b.y0) + " " + std::to_string(b.x1) +
                                  "," + std::to_string(b.y1);
        EXPECT_EQ(p.image.size(), QSize(160, 120)) << where;
        // Even at extreme coordinates the stored marks equal MarkRectsOf.
        EXPECT_EQ(p.scene.Figures[0].MarkRects, MarkRectsOf(f, 6)) << where;
      }
}

TEST(RenderScene, ClippedRepaintWritesItsRectangleOnlyExactlyAsTheFullOne) {
  // Every kind, overlapping, with thin, wide and dashed pens, hatches, dimension lines, texts,
  // pictures and marks, so that every drawing path crosses the clip edges somewhere.
  QImage pic(7, 5, QImage::Format_RGB32);
  pic.fill(Qt::green);
  pic.setPixel(0, 0, qRgb(0, 0, 255));
  std::vector<stFigure> figures;
  // One figure per kind from 1 to kFigureKindCount - 1, on four columns at x = 6 + (kind % 4) * 44
  // and y = 6 + (kind / 4) * 34; each is 58 x 44, so neighbours overlap by 14 and 10 pixels.
  for (int kind = 1; kind < kFigureKindCount; ++kind) {
    const int x = 6 + (kind % 4) * 44, y = 6 + (kind / 4) * 34;
    stFigure f = Fig(static_cast<FigureKind>(kind), x, y, x + 58, y + 44, kind % 2);
    f.PenWidth = kind % 3 == 0 ? 4 : 1;
    // kind % 4 of 1 gives pen style 1, 2 gives pen style 2, anything else 0.
    f.PenStyle = static_cast<std::uint8_t>(kind % 4 == 1 ? 1 : kind % 4 == 2 ? 2 : 0);
    f.BrushStyle = static_cast<std::uint8_t>(kind % 5 == 2 ? 4 : 0);
    f.ShowStrelki = kind % 2 == 0;
    f.Width = 3.2;
    f.Height = 2.5;
    f.Text = QStringLiteral("Стена у окна, проём");
    f.Picture = pic;
    f.Points = {{x, y + 44}, {x + 20, y}, {x + 58, y + 30}};
    f.Selected = f.Is(FigureKind::Text) || f.Is(FigureKind::Ellipse);
    figures.push_back(f);
  }
  PaintOptions caret;
  caret.CaretShown = true;
  const auto setup = [](EditorState& s) {
    s.CaretPos = 4;
    s.GridEnabled = true;
  };
  // The full repaint with the same caret and grid is the reference for every clip.
  const Painted full = Paint(figures, 200, 160, kWhite, caret, setup);

  // An inner rectangle, a thin strip taller than the image, one hanging past the bottom-right
  // corner, and a single pixel.
  const QRect clips[] = {{60, 40, 50, 45}, {0, 0, 17, 200}, {150, 120, 100, 100}, {33, 71, 1, 1}};
  for (const QRect& clip : clips) {
    Painted part;
    part.scene.Figures = figures;
    part.scene.BackgroundColor = kWhite;
    part.state.BackgroundColor = kWhite;
    part.state.ImageWidth = 200;
    part.state.ImageHeight = 160;
    setup(part.state);
    ASSERT_TRUE(ResizeSceneBitmap(part.image, part.state));
    const QRgb garbage = qRgb(250, 0, 250);
    // Prefilled with a marker colour so any write outside the clip shows up.
    part.image.fill(garbage);
    ScenePainter painter;
    painter.RedrawScene(part.image, part.scene, part.state, caret, clip);

    int wrong = 0;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 200; ++x) {
        // Inside the clip the pixel must match the full repaint; outside it must still hold the
        // marker.
        const QRgb want = clip.contains(x, y) ? full.image.pixel(x, y) : garbage;
        // Only the first three wrong pixels are reported, to keep the output short, but all of
        // them are counted.
        if (part.image.pixel(x, y) != want && ++wrong <= 3)
          ADD_FAILURE() << "clip " << clip.x() << "," << clip.y() << " " << clip.width() << "x" << clip.height()
                        << ": pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0);
    // What hit-testing and the editor read back is the same as after the full repaint.
    for (std::size_t i = 0; i < figures.size(); ++i) {
      // Mark rectangles and text line counts must come out for every figure, even those wholly
      // outside the clip.
      EXPECT_EQ(part.scene.Figures[i].MarkRects, full.scene.Figures[i].MarkRects) << i;
      EXPECT_EQ(part.scene.Figures[i].TextLines.size(), full.scene.Figures[i].TextLines.size()) << i;
    }
    // The caret's line and column are found as after the full repaint.
    EXPECT_EQ(part.state.CaretLine, full.state.CaretLine);
    EXPECT_EQ(part.state.CaretColumn, full.state.CaretColumn);
  }
}

TEST(RenderScene, HugeFiguresPaintTheirVisiblePart) {
  // A filled rectangle over the whole 32-bit plane floods the image; its frame is far away.
  Painted p = Paint({Fig(FigureKind::Rectangle, INT_MIN, INT_MIN, INT_MAX - 1, INT_MAX - 1, 1)}, 60, 40);
  // The frame at INT_MIN and INT_MAX - 1 lies far off the 60 x 40 image, so every pixel shows the
  // red brush.
  EXPECT_EQ(p.Count(kRed), 60 * 40);
  // A line across the plane crosses the image along its row.
  p = Paint({Fig(FigureKind::Line, INT_MIN, 30, INT_MAX, 30)}, 60, 40);
  // The whole line lies on row 30: all 60 pixels there and none anywhere else.
  EXPECT_EQ(p.Count(kBlack, 0, 30, 59, 30), 60);
  EXPECT_EQ(p.Count(kBlack), 60);
  // A slanted one keeps its slope through the clipping: y = x / 2 + 10 near the origin.
  p = Paint({Fig(FigureKind::Line, -2000000000, -999999990, 2000000000, 1000000010)}, 60, 40);
  // The slope is 2000000000 / 4000000000 = 1/2, and at x = 0 y = -999999990 + 1000000000 = 10;
  // rows x / 2 + 9..11 allow for rounding.
  for (int x = 0; x < 60; x += 10) EXPECT_GT(p.Count(kBlack, x, x / 2 + 9, x, x / 2 + 11), 0) << x;
  // A huge filled triangle whose inside covers the image.
  p = Paint({Fig(FigureKind::Triangle, -2000000000, -2000000000, 2000000000, 2000000000, 1)}, 60, 40);
  // The apex sits at x = 0 far above and the base far below, so the image near the origin is
  // inside.
  EXPECT_EQ(p.Count(kRed), 60 * 40);
  // The curve reaching 65535 of the golden scheme.
  stFigure curve = Fig(FigureKind::Curve, 0, 0, 0, 0);
  curve.Points = {{10, 10}, {10, 65535}};
  p = Paint({curve}, 60, 40);
  // The image is 40 rows high, so the segment from (10, 10) down shows on rows 10..39: 30 pixels.
  EXPECT_EQ(p.Count(kBlack), 30);
}

TEST(RenderScene, ResizeKeepsTheImageUsable) {
  struct Row {
    int w, h;
    QSize expected;
  };
  // 0 x 0 becomes 1 x 1, a negative width becomes 1, and 5000 x 5000 is limited to 3000 x 2000.
  for (const Row r : {Row{1280, 1024, {1280, 1024}}, Row{0, 0, {1, 1}}, Row{-7, 50, {1, 50}},
                      Row{5000, 5000, {3000, 2000}}, Row{3000, 2000, {3000, 2000}}}) {
    EditorState s;
    s.ImageWidth = r.w;
    s.ImageHeight = r.h;
    QImage img(10, 10, QImage::Format_ARGB32);
    EXPECT_TRUE(ResizeSceneBitmap(img, s));
    EXPECT_EQ(img.size(), r.expected) << r.w << 'x' << r.h;
    // The format becomes RGB32 even though the image started as ARGB32.
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
  }
  // A one-pixel image still paints and magnifies.
  Painted p = Paint({Fig(FigureKind::Rectangle, 0, 0, 10, 10, 1)}, 0, 0);
  EXPECT_EQ(p.image.size(), QSize(1, 1));
  EXPECT_TRUE(p.Is(0, 0, kBlack));
  // The magnifier target is filled white so anything drawn into it would show.
  QImage lupa(114, 101, QImage::Format_RGB32);
  lupa.fill(Qt::white);
  QPainter painter(&lupa);
  DrawMagnifier(painter, lupa.rect(), p.image, 0, 0);
  painter.end();
  EXPECT_EQ(lupa.pixel(57, 50), qRgb(255, 255, 255)) << "the source lies wholly outside the image";
}

TEST(RenderScene, MagnifierEnlargesTheSourceRectangle) {
  QImage scene(1280, 1024, QImage::Format_RGB32);
  scene.fill(Qt::white);
  scene.setPixel(0, 0, qRgb(255, 0, 0));    // inside the source rectangle for the mouse at (3, 5)
  scene.setPixel(21, 19, qRgb(0, 0, 255));  // its last column and row
  scene.setPixel(22, 20, qRgb(0, 255, 0));  // just outside
  QImage lupa(114, 101, QImage::Format_RGB32);
  lupa.fill(Qt::black);
  QPainter painter(&lupa);
  // For the mouse at (3, 5) the source rectangle is columns 0..21 and rows 0..19.
  DrawMagnifier(painter, lupa.rect(), scene, 3, 5);
  painter.end();
  // 22 x 20 source pixels over 114 x 101: about 5 x 5 each.
  EXPECT_EQ(lupa.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(lupa.pixel(4, 4), qRgb(255, 0, 0));
  // (113, 100) and (110, 97) fall in the last block, from source (21, 19).
  EXPECT_EQ(lupa.pixel(113, 100), qRgb(0, 0, 255));
  EXPECT_EQ(lupa.pixel(110, 97), qRgb(0, 0, 255));
  // The centre shows a white source pixel.
  EXPECT_EQ(lupa.pixel(57, 50), qRgb(255, 255, 255));
  // The green pixel at (22, 20), just outside the source, appears nowhere in the magnifier.
  for (int y = 0; y < 101; ++y)
    for (int x = 0; x < 114; ++x) ASSERT_NE(lupa.pixel(x, y), qRgb(0, 255, 0)) << x << ',' << y;
}

TEST(RenderScene, FigureNamesInListOrder) {
  stScena s;
  for (const char* n : {"Стена", "", "Окно"}) {
    stFigure f;
    f.Name = QString::fromUtf8(n);
    s.Figures.push_back(f);
  }
  // Names come back in list order, an empty name kept as an empty entry.
  EXPECT_EQ(FigureNames(s), (QStringList{QStringLiteral("Стена"), QString(), QStringLiteral("Окно")}));
  // An empty scene gives an empty list.
  EXPECT_TRUE(FigureNames(stScena{}).isEmpty());
}

TEST(RenderScene, LastSelectedFigureIsReported) {
  stFigure a = Fig(FigureKind::Line, 0, 0, 10, 10), b = a, c = a;
  a.Selected = true;
  c.Selected = true;
  // The index of the last selected figure: with a and c selected among three that is 2; with only
  // the first selected it is 0.
  EXPECT_EQ(Paint({a, b, c}).result.LastSelected, 2);
  EXPECT_EQ(Paint({a, b, b}).result.LastSelected, 0);
}

}  // namespace
}  // namespace korvan
