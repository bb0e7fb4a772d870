// Zoom steps, the fitted zoom and the mapping from the canvas widget to scene pixels.

#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "render/ViewZoom.h"

namespace korvan {
namespace {

// The cases show the steps 0.25, 0.5, 0.75, 1, 1.5, 2, 3 and 4; at either end the step in that
// direction returns the same zoom, so 4 stays 4 and 0.25 stays 0.25.
TEST(ViewZoom, StepsGoThroughTheListAndStopAtItsEnds) {
  struct Case {
    double zoom, next, previous;
  };
  // 0.7499999999 steps up to 1 rather than to 0.75, so a zoom this close to a step counts as that
  // step, and its previous step is 0.5.
  const Case cases[] = {
      {1, 1.5, 0.75}, {0.25, 0.5, 0.25}, {4, 4, 3}, {0.5, 0.75, 0.25}, {3, 4, 2},
      // Between steps (a fitted zoom) each way goes to the neighbouring step.
      {1.2, 1.5, 1}, {0.3, 0.5, 0.25}, {0.7499999999, 1, 0.5},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(NextZoomStep(c.zoom), c.next) << c.zoom;
    EXPECT_DOUBLE_EQ(PreviousZoomStep(c.zoom), c.previous) << c.zoom;
  }
}

// The fit is the smaller of the two ratios, limited to 0.25 .. 4: 1000/2000 and 800/1000 give 0.5,
// while 1000/100 = 10 is cut to 4; an empty viewport gives 1.
TEST(ViewZoom, FitShowsTheWholeImageWithinTheZoomLimits) {
  EXPECT_DOUBLE_EQ(FitZoom(QSize(2000, 1000), QSize(1000, 800)), 0.5);
  EXPECT_DOUBLE_EQ(FitZoom(QSize(400, 300), QSize(800, 900)), 2);
  EXPECT_DOUBLE_EQ(FitZoom(QSize(100, 100), QSize(1000, 1000)), 4);
  EXPECT_DOUBLE_EQ(FitZoom(QSize(10000, 10000), QSize(100, 100)), 0.25);
  EXPECT_DOUBLE_EQ(FitZoom(QSize(100, 100), QSize(0, 0)), 1);
}

TEST(ViewZoom, WidgetPointsMapToTheScenePixelUnderThem) {
  struct Case {
    QPointF widget;
    double zoom;
    QPoint scene;
  };
  // The scene point is the widget point divided by the zoom and rounded down, not toward zero:
  // 3.99 / 4 gives 0, 10 / 1.5 gives 6, and -0.5 / 2 gives -1.
  const Case cases[] = {
      {{37, 12}, 1, {37, 12}},      {{37.9, 12.2}, 1, {37, 12}}, {{0, 0}, 4, {0, 0}},
      {{3.99, 7.5}, 4, {0, 1}},     {{8, 8}, 4, {2, 2}},         {{1, 3}, 0.25, {4, 12}},
      {{10, 10}, 1.5, {6, 6}},      {{-1, -0.5}, 2, {-1, -1}},  // beyond the left edge while dragging
  };
  for (const Case& c : cases) EXPECT_EQ(WidgetToScene(c.widget, c.zoom), c.scene) << c.widget.x() << " " << c.zoom;
  EXPECT_EQ(CanvasSizeAt(QSize(1000, 700), 1), QSize(1000, 700));
  // The canvas size rounds up: 1001 * 0.25 = 250.25 gives 251, and 703 * 1.5 = 1054.5 gives 1055.
  EXPECT_EQ(CanvasSizeAt(QSize(1001, 703), 0.25), QSize(251, 176));
  EXPECT_EQ(CanvasSizeAt(QSize(1001, 703), 1.5), QSize(1502, 1055));
}

TEST(ViewZoom, ZoomingAroundAPointKeepsItsScenePointUnderIt) {
  for (const double from : {0.25, 1.0, 1.5})
    for (const double to : {0.5, 2.0, 4.0}) {
      const QPointF scroll(300, 120), anchor(250, 90);
      // The scene point under the anchor is (scroll + anchor) / zoom; after the zoom change the
      // new scroll must put that same point back under the anchor, so from 1 to 2 the scroll (300,
      // 120) becomes (850, 330).
      const QPointF scene = (scroll + anchor) / from;
      const QPointF after = ScrollKeepingAnchor(scroll, anchor, from, to);
      EXPECT_NEAR((after.x() + anchor.x()) / to, scene.x(), 1e-9);
      EXPECT_NEAR((after.y() + anchor.y()) / to, scene.y(), 1e-9);
    }
  EXPECT_EQ(ZoomText(1), QStringLiteral("100 %"));
  EXPECT_EQ(ZoomText(0.25), QStringLiteral("25 %"));
  // 0.6666 is 66.66 percent, which rounds to 67.
  EXPECT_EQ(ZoomText(0.6666), QStringLiteral("67 %"));
}

}  // namespace
}  // namespace korvan
