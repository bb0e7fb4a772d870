// Painting the scene through a view: zoomed and high-density canvases, and scrolled parts of them.

#include <gtest/gtest.h>

#include "render/RenderTestUtil.h"

namespace korvan {
namespace {

using test::Fig;
using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kWhite;
using test::Painted;

struct Viewed {
  QImage image;
  stScena scene;
  EditorState state;
};

Viewed PaintView(const Painted& like, const SceneView& view, QSize target, const PaintOptions& options = {},
                 const QRect& clip = QRect()) {
  Viewed v;
  v.scene = like.scene;
  for (stFigure& f : v.scene.Figures) {
    f.MarkRects = {};
    f.TextLines.clear();
  }
  v.state = like.state;
  v.image = QImage(target, QImage::Format_RGB32);
  v.image.fill(qRgb(250, 0, 250));
  ScenePainter painter;
  painter.RedrawView(v.image, view, like.image.size(), v.scene, v.state, options, clip);
  return v;
}

// The shapes of a drawing made of straight one-pixel lines and fills: at every whole zoom they
// cover exactly the target pixels of the scene pixels they cover at 1:1, so the view equals the
// scene image with each pixel repeated.
TEST(RenderView, StraightShapesAtWholeZoomsAreTheSceneImageEnlarged) {
  std::vector<stFigure> figures = {
      Fig(FigureKind::Rectangle, 10, 12, 70, 50),
      Fig(FigureKind::Rectangle, 40, 30, 20, 90, 1),  // backwards, outline only
      Fig(FigureKind::Line, 5, 100, 95, 100),
      Fig(FigureKind::Line, 90, 5, 90, 80),
      Fig(FigureKind::Line, 80, 140, 10, 140),  // right to left: its start is drawn, its end not
  };
  figures[0].BrushColor = kBlue;
  figures[1].Selected = true;  // with its marks
  stFigure dashed = Fig(FigureKind::Line, 3, 120, 97, 120);
  dashed.PenStyle = 1;
  figures.push_back(dashed);
  stFigure dotted = Fig(FigureKind::Line, 110, 150, 110, 10);
  dotted.PenStyle = 2;
  dotted.BrushColor = kGreen;  // a solid brush fills the gaps
  figures.push_back(dotted);
  const Painted one = test::Paint(figures, 120, 160, kWhite, {}, [](EditorState& s) {
    s.GridEnabled = true;
    s.GridStep = 15;
  });

  for (const int zoom : {2, 3, 4}) {
    const Viewed v = PaintView(one, SceneView{static_cast<double>(zoom), {}}, one.image.size() * zoom);
    int wrong = 0;
    for (int y = 0; y < v.image.height(); ++y)
      for (int x = 0; x < v.image.width(); ++x)
        if (v.image.pixel(x, y) != one.image.pixel(x / zoom, y / zoom) && ++wrong <= 3)
          ADD_FAILURE() << "zoom " << zoom << ": target pixel " << x << "," << y << " of scene pixel " << x / zoom
                        << "," << y / zoom;
    EXPECT_EQ(wrong, 0) << "zoom " << zoom;
  }
}

TEST(RenderView, AOnePixelLineAt200PercentIsTwoTargetPixelsWide) {
  const Painted one = test::Paint({Fig(FigureKind::Line, 10, 20, 60, 20)}, 80, 40);
  const Viewed v = PaintView(one, SceneView{2, {}}, QSize(160, 80));
  for (const int x : {20, 21, 60, 119}) {
    EXPECT_EQ(v.image.pixel(x, 39), qRgb(255, 255, 255)) << x;
    EXPECT_EQ(v.image.pixel(x, 40), qRgb(0, 0, 0)) << x;
    EXPECT_EQ(v.image.pixel(x, 41), qRgb(0, 0, 0)) << x;
    EXPECT_EQ(v.image.pixel(x, 42), qRgb(255, 255, 255)) << x;
  }
  EXPECT_EQ(v.image.pixel(19, 40), qRgb(255, 255, 255));
  EXPECT_EQ(v.image.pixel(120, 40), qRgb(255, 255, 255));  // the end point is left out
}

// A scrolled view shows the hatches where the unscrolled one showed them: the pattern keeps to
// the scene, so the part of the canvas the screen moves and the strip painted anew meet without a
// seam.
TEST(RenderView, HatchesKeepToTheSceneWhenTheViewScrolls) {
  std::vector<stFigure> figures;
  for (std::uint8_t style = 2; style <= 7; ++style) {
    stFigure f = Fig(FigureKind::Rectangle, 5 + (style - 2) * 30, 10, 32 + (style - 2) * 30, 90, 1);
    f.BrushStyle = style;
    f.BrushColor = kBlue;
    figures.push_back(f);
  }
  const Painted one = test::Paint(figures, 190, 100);
  for (const double scale : {1.5, 2.0, 3.0}) {
    const QSize target(200, 150);
    const Viewed here = PaintView(one, SceneView{scale, QPointF(4, 2)}, target);
    for (const QPoint by : {QPoint(3, 0), QPoint(0, 5), QPoint(7, 11)}) {
      const Viewed there = PaintView(one, SceneView{scale, QPointF(4 + by.x() / scale, 2 + by.y() / scale)}, target);
      int wrong = 0;
      for (int y = 0; y + by.y() < target.height(); ++y)
        for (int x = 0; x + by.x() < target.width(); ++x)
          wrong += there.image.pixel(x, y) != here.image.pixel(x + by.x(), y + by.y());
      EXPECT_EQ(wrong, 0) << "scale " << scale << " scrolled by " << by.x() << "," << by.y();
    }
  }
}

// A scrolled part of a zoomed view, painted alone or with a clip, is that part of the whole view;
// and the scene is written back as by the 1:1 repaint, whatever the view.
TEST(RenderView, APartOfTheViewIsThatPartOfTheWholeAndWritesTheSceneBackAlike) {
  std::vector<stFigure> figures;
  for (int kind = 1; kind < kFigureKindCount; ++kind) {
    const int x = 6 + (kind % 4) * 44, y = 6 + (kind / 4) * 34;
    stFigure f = Fig(static_cast<FigureKind>(kind), x, y, x + 58, y + 44, kind % 2);
    f.PenWidth = kind % 3 == 0 ? 4 : 1;
    f.ShowStrelki = kind % 2 == 0;
    f.Width = 3.2;
    f.Height = 2.5;
    f.Text = QStringLiteral("Стена у окна, проём");
    f.Points = {{x, y + 44}, {x + 20, y}, {x + 58, y + 30}};
    f.Selected = f.Is(FigureKind::Text) || f.Is(FigureKind::Ellipse);
    figures.push_back(f);
  }
  PaintOptions caret;
  caret.CaretShown = true;
  const Painted one = test::Paint(figures, 200, 160, kWhite, caret, [](EditorState& s) { s.CaretPos = 4; });

  for (const double scale : {0.25, 1.5, 2.0}) {
    const Viewed whole = PaintView(one, SceneView{scale, {}}, (QSizeF(one.image.size()) * scale).toSize(), caret);
    for (std::size_t i = 0; i < figures.size(); ++i) {
      EXPECT_EQ(whole.scene.Figures[i].MarkRects, one.scene.Figures[i].MarkRects) << scale << " " << i;
      EXPECT_EQ(whole.scene.Figures[i].TextLines.size(), one.scene.Figures[i].TextLines.size()) << scale << " " << i;
    }
    EXPECT_EQ(whole.state.CaretLine, one.state.CaretLine);
    EXPECT_EQ(whole.state.CaretColumn, one.state.CaretColumn);

    // Scrolled by whole target pixels, as the canvas scrolls.
    const QPoint offset(37, 23);
    const QSize size(61, 45);
    const Viewed part = PaintView(one, SceneView{scale, QPointF(offset) / scale}, size, caret);
    const QRect clip(20, 9, 30, 17);
    const Viewed clipped = PaintView(one, SceneView{scale, {}}, whole.image.size(), caret, clip);
    // Shrunk, Qt draws lines thinner than a target pixel with its cosmetic stroker, whose pixels
    // depend on where the target is cut: a scrolled-in strip may differ from the whole by a pixel
    // of a slanted line, which is all that is allowed there.
    int wrong = 0, shrunkSeams = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x) {
        const QPoint at = offset + QPoint(x, y);
        if (!whole.image.rect().contains(at)) continue;
        if (part.image.pixel(x, y) == whole.image.pixel(at)) continue;
        if (scale < 1 && ++shrunkSeams <= size.height()) continue;
        if (++wrong <= 3)
          ADD_FAILURE() << "scale " << scale << ": part pixel " << x << "," << y;
      }
    for (int y = 0; y < whole.image.height(); ++y)
      for (int x = 0; x < whole.image.width(); ++x) {
        const QRgb want = clip.contains(x, y) ? whole.image.pixel(x, y) : qRgb(250, 0, 250);
        if (clipped.image.pixel(x, y) == want) continue;
        if (scale < 1 && clip.contains(x, y) && ++shrunkSeams <= 2 * size.height()) continue;
        if (++wrong <= 6)
          ADD_FAILURE() << "scale " << scale << ": clipped pixel " << x << "," << y;
      }
    EXPECT_EQ(wrong, 0) << scale;
  }
}

// The ink of a figure with its texts and dimension labels, upright and turned, lies where the 1:1
// ink lies, scaled; at a quarter a one-pixel outline still shows.
TEST(RenderView, TextsAndLabelsStayInPlaceAndThinLinesShowWhenShrunk) {
  stFigure f = Fig(FigureKind::Rectangle, 40, 30, 160, 130, 1);
  f.ShowStrelki = true;
  f.Width = 3.25;
  f.Height = 2.5;
  f.Text = QStringLiteral("Кухня");
  f.Font.Color = kBlack;
  const Painted one = test::Paint({f}, 240, 200);
  const auto inkBox = [](const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
  };
  const QRect oneBox = inkBox(one.image);
  ASSERT_FALSE(oneBox.isEmpty());
  const Viewed two = PaintView(one, SceneView{2, {}}, QSize(480, 400));
  const QRect twoBox = inkBox(two.image);
  // Glyphs at twice the size may differ from the doubled ones by a pixel or two of hinting.
  EXPECT_NEAR(twoBox.left(), 2 * oneBox.left(), 4);
  EXPECT_NEAR(twoBox.top(), 2 * oneBox.top(), 4);
  EXPECT_NEAR(twoBox.right(), 2 * oneBox.right() + 1, 4);
  EXPECT_NEAR(twoBox.bottom(), 2 * oneBox.bottom() + 1, 4);

  const Viewed quarter = PaintView(one, SceneView{0.25, {}}, QSize(60, 50));
  int outline = 0;
  for (int y = 8; y <= 32; ++y) outline += quarter.image.pixel(10, y) == qRgb(0, 0, 0);
  EXPECT_GE(outline, 20);  // the left edge, x = 40, is a column of the target
}

}  // namespace
}  // namespace korvan
