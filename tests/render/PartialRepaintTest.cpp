// Repainting only what an edit changed: random scenes edited at random, the partial repaint after
// every step compared pixel for pixel (and in everything written back) with a full repaint of the
// same scene by a fresh painter; and the index of paint extents against a plain search.

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "RenderTestUtil.h"
#include "render/SceneIndex.h"
#include "render/ViewZoom.h"

namespace korvan::test {
namespace {

class Dice {
 public:
  explicit Dice(unsigned seed) : rng_(seed) {}
  int operator()(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return (*this)(1, 100) <= percent; }

 private:
  std::mt19937 rng_;
};

const QString kTexts[] = {QString(), QStringLiteral("Стена"), QStringLiteral("Проём окна у двери северной"),
                          QStringLiteral("длинный-длинный-предлинный текст без пробелов-и-с-дефисами")};

stFigure RandomFigure(Dice& d, int w, int h, const QImage& picture) {
  const auto kind = static_cast<FigureKind>(d(1, kFigureKindCount - 1));
  const int x = d(-40, w + 10), y = d(-40, h + 10);
  stFigure f = Fig(kind, x, y, x + d(-30, 120), y + d(-30, 90), d(0, 1));
  f.PenColor = static_cast<ColorRef>(d(0, 0xFFFFFF));
  f.BrushColor = static_cast<ColorRef>(d(0, 0xFFFFFF));
  f.PenWidth = d.Chance(70) ? 1 : d(2, 9);
  f.PenStyle = static_cast<std::uint8_t>(d.Chance(70) ? 0 : d(1, 4));
  f.BrushStyle = static_cast<std::uint8_t>(d.Chance(70) ? 0 : d(1, 7));
  f.ShowStrelki = d.Chance(50);
  f.Width = d(0, 2000) / 100.0;
  f.Height = d(0, 900) / 100.0;
  f.Text = kTexts[d(0, 3)];
  f.TextPosition = static_cast<std::uint8_t>(d(0, 2));
  f.Font.Height = -d(9, 22);
  f.Font.Italic = d.Chance(20);
  f.Font.Color = static_cast<ColorRef>(d(0, 0xFFFFFF));
  f.Picture = picture;
  for (int k = 0; k < d(0, 6); ++k) f.Points.push_back({x + d(-20, 100), y + d(-20, 80)});
  f.Selected = d.Chance(10);
  return f;
}

// What a random edit did: the figures it touched (places after it) and how it reshaped the list.
struct Edit {
  std::vector<int> touched;
  ListReshape reshape;
};

// One random edit of the kinds the window makes.
Edit RandomEdit(Dice& d, std::vector<stFigure>& figures, int w, int h, const QImage& picture) {
  const int n = static_cast<int>(figures.size());
  const int i = d(0, n - 1);
  stFigure& f = figures[static_cast<std::size_t>(i)];
  switch (d(0, 11)) {
    case 9: {  // figures deleted; one always stays
      Edit e;
      for (int k = 0; k < d(1, 3) && n - static_cast<int>(e.reshape.Removed.size()) > 1; ++k)
        e.reshape.Removed.push_back(d(0, n - 1));
      std::sort(e.reshape.Removed.begin(), e.reshape.Removed.end());
      e.reshape.Removed.erase(std::unique(e.reshape.Removed.begin(), e.reshape.Removed.end()), e.reshape.Removed.end());
      for (auto r = e.reshape.Removed.rbegin(); r != e.reshape.Removed.rend(); ++r)
        figures.erase(figures.begin() + *r);
      // Now and then a figure left behind changes in the same edit (named at its new place).
      if (d.Chance(30)) {
        const int j = d(0, static_cast<int>(figures.size()) - 1);
        figures[static_cast<std::size_t>(j)].Selected = !figures[static_cast<std::size_t>(j)].Selected;
        e.touched.push_back(j);
      }
      return e;
    }
    case 10: {  // figures drawn or pasted: appended, the new one selected alone
      Edit e;
      for (int k = 0; k < n; ++k)
        if (figures[static_cast<std::size_t>(k)].Selected) {
          figures[static_cast<std::size_t>(k)].Selected = false;
          e.touched.push_back(k);
        }
      if (d.Chance(50)) {
        e.reshape.Appended = d(1, 2);
        for (int k = 0; k < e.reshape.Appended; ++k) figures.push_back(RandomFigure(d, w, h, picture));
        figures.back().Selected = true;
        return e;
      }
      // Or put among the others, as an undone deletion puts them back: the figures named so far
      // move to their new places.
      for (int k = d(1, 3); k > 0; --k) {
        const int at = d(0, static_cast<int>(figures.size()));
        for (std::vector<int>* p : {&e.reshape.Inserted, &e.touched})
          for (int& q : *p)
            if (q >= at) ++q;
        e.reshape.Inserted.push_back(at);
        figures.insert(figures.begin() + at, RandomFigure(d, w, h, picture));
        figures[static_cast<std::size_t>(at)].Selected = false;
      }
      std::sort(e.reshape.Inserted.begin(), e.reshape.Inserted.end());
      figures[static_cast<std::size_t>(e.reshape.Inserted.front())].Selected = true;
      return e;
    }
    case 0: {  // a drag step, its bound figures following
      const int dx = d(-15, 15), dy = d(-15, 15);
      std::vector<int> moved{i};
      for (int k = 0; k < d(0, 2); ++k) moved.push_back(d(0, n - 1));
      for (int m : moved) {
        stFigure& g = figures[static_cast<std::size_t>(m)];
        g.X0 += dx, g.X1 += dx, g.Y0 += dy, g.Y1 += dy;
        for (QPoint& p : g.Points) p += QPoint(dx, dy);
      }
      return {moved, {}};
    }
    case 1: f.X1 += d(-20, 20), f.Y0 += d(-20, 20); return {{i}, {}};                 // a mark dragged
    case 2: {  // selection moves to another figure
      std::vector<int> touched;
      for (int k = 0; k < n; ++k)
        if (figures[static_cast<std::size_t>(k)].Selected) {
          figures[static_cast<std::size_t>(k)].Selected = false;
          touched.push_back(k);
        }
      f.Selected = true;
      touched.push_back(i);
      return {touched, {}};
    }
    case 3: f.Selected = !f.Selected; return {{i}, {}};
    case 4: f.PenColor = static_cast<ColorRef>(d(0, 0xFFFFFF)), f.PenWidth = d(1, 6); return {{i}, {}};
    case 5: f.Text = kTexts[d(0, 3)] + QString::number(d(0, 99)); return {{i}, {}};
    case 6: f.ShowStrelki = !f.ShowStrelki, f.Height = d(0, 99999) / 10.0; return {{i}, {}};
    case 7: f.Font.Height = -d(8, 30); return {{i}, {}};
    case 8: f.X0 = d(-60, w + 60), f.Y1 = d(-60, h + 60); return {{i}, {}};  // a jump across the image
    default: return {};  // a notice that changed nothing painted
  }
}

struct Trial {
  stScena scene;
  EditorState state;
  QImage image;
};

Trial NewTrial(const std::vector<stFigure>& figures, int w, int h, ColorRef background, bool grid) {
  Trial t;
  t.scene.Figures = figures;
  t.scene.BackgroundColor = background;
  t.state.BackgroundColor = background;
  t.state.ImageWidth = w;
  t.state.ImageHeight = h;
  t.state.GridEnabled = grid;
  t.state.GridStep = 7;
  EXPECT_TRUE(ResizeSceneBitmap(t.image, t.state));
  return t;
}

// The first pixel that differs, or an empty string.
std::string FirstDifference(const QImage& a, const QImage& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.pixel(x, y)) +
               " against " + std::to_string(b.pixel(x, y));
  return {};
}

// How a trial sees the scene: the scene image itself, or a zoomed canvas showing part of it.
struct Looking {
  SceneView view;
  QSize target;  // empty for the scene image
};

// Random scenes edited at random, seen through look; each partial repaint compared with a full one.
void ReplayRandomEdits(unsigned firstSeed, unsigned lastSeed, const std::function<Looking(Dice&)>& look) {
  QImage picture(9, 6, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  picture.setPixel(1, 1, qRgb(255, 255, 0));
  constexpr int kW = 260, kH = 190;
  int partialSteps = 0, steps = 0;
  for (unsigned seed = firstSeed; seed <= lastSeed; ++seed) {
    Dice d(seed);
    std::vector<stFigure> figures;
    for (int k = 0; k < d(5, 45); ++k) figures.push_back(RandomFigure(d, kW, kH, picture));
    const ColorRef background = d.Chance(50) ? kWhite : static_cast<ColorRef>(d(0, 0xFFFFFF));
    Looking at = look(d);
    const bool viewed = !at.target.isEmpty();
    Trial partial = NewTrial(figures, kW, kH, background, d.Chance(40));
    QImage viewImage(viewed ? at.target : QSize(), QImage::Format_RGB32);
    QImage& target = viewed ? viewImage : partial.image;
    const QSize sceneSize(kW, kH);
    ScenePainter painter;
    // The full repaints keep a painter of their own: laid-out texts are cached across repaints,
    // and a text laid out whole once keeps all its lines.
    ScenePainter reference;
    PaintOptions options;
    painter.RedrawView(target, at.view, sceneSize, partial.scene, partial.state, options);
    for (int step = 0; step < 30; ++step) {
      // Now and then the canvas is scrolled, zoomed or resized as well: the whole view is painted
      // again, from the index.
      if (viewed && d.Chance(15)) {
        at = look(d);
        if (viewImage.size() != at.target || d.Chance(30)) viewImage = QImage(at.target, QImage::Format_RGB32);
      }
      const Edit edit = RandomEdit(d, partial.scene.Figures, kW, kH, picture);
      // Now and then the press starts or ends, or the caret shows: the painter must notice.
      if (d.Chance(10)) options.MousePressed = !options.MousePressed, options.DragExisting = d.Chance(50);
      if (d.Chance(10)) options.CaretShown = !options.CaretShown;
      if (d.Chance(5)) partial.state.CaretPos = d(0, 30);
      // What the state held before the repaint is where both repaints start from.
      const EditorState before = partial.state;
      QRect repainted;
      const PaintResult got = painter.RedrawViewChanged(target, at.view, sceneSize, partial.scene, partial.state,
                                                        options, edit.touched, &repainted, &edit.reshape);
      ++steps;
      partialSteps += repainted != target.rect();

      Trial full = NewTrial(partial.scene.Figures, kW, kH, background, partial.state.GridEnabled);
      full.state.CaretPos = before.CaretPos;
      full.state.CaretLine = before.CaretLine;
      full.state.CaretColumn = before.CaretColumn;
      full.state.MarkColor = before.MarkColor;
      // What the partial repaint wrote back must come from its own work, not from the copy.
      for (stFigure& f : full.scene.Figures) f.MarkRects = {}, f.TextLines.clear();
      QImage fullView(viewed ? at.target : QSize(), QImage::Format_RGB32);
      QImage& fullTarget = viewed ? fullView : full.image;
      const PaintResult want =
          reference.RedrawView(fullTarget, at.view, sceneSize, full.scene, full.state, options);

      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) + " scale " +
                                std::to_string(at.view.Scale);
      ASSERT_EQ(FirstDifference(target, fullTarget), "") << where;
      ASSERT_EQ(got.LastSelected, want.LastSelected) << where;
      ASSERT_EQ(partial.state.CaretLine, full.state.CaretLine) << where;
      ASSERT_EQ(partial.state.CaretColumn, full.state.CaretColumn) << where;
      ASSERT_EQ(partial.state.MarkColor, full.state.MarkColor) << where;
      for (std::size_t i = 0; i < partial.scene.Figures.size(); ++i) {
        const stFigure& a = partial.scene.Figures[i];
        const stFigure& b = full.scene.Figures[i];
        // A curve being drawn gets no marks, so the full repaint leaves its old ones.
        if (b.Selected && !(b.Is(FigureKind::Curve) && options.MousePressed && !options.DragExisting)) {
          ASSERT_EQ(a.MarkRects, b.MarkRects) << where << " figure " << i;
        }
        // Typing reads the lines of the selected figure; an unselected one may keep only the lines
        // its box shows, or all of them when laid out whole before, whichever repaint it is.
        if (!b.Selected) continue;
        ASSERT_EQ(a.TextLines.size(), b.TextLines.size()) << where << " figure " << i;
        for (std::size_t k = 0; k < a.TextLines.size(); ++k)
          ASSERT_EQ(a.TextLines[k].Text, b.TextLines[k].Text) << where << " figure " << i;
      }
    }
  }
  // Most steps must have gone the partial way, or the comparison above proves little.
  EXPECT_GT(partialSteps, steps / 2) << partialSteps << " of " << steps;
}

TEST(PartialRepaint, RandomEditsPaintWhatAFullRepaintPaints) {
  ReplayRandomEdits(1, 40, [](Dice&) { return Looking{}; });
}

// Zoomed and high-density canvases (the zoom steps times screen ratios of 1, 1.25 and 2), each
// showing a part of the scene scrolled to somewhere, or all of it with background beyond, and
// moved to another view of that kind now and then.
TEST(PartialRepaint, RandomEditsThroughAViewPaintWhatAFullRepaintPaints) {
  ReplayRandomEdits(41, 140, [](Dice& d) {
    static constexpr double kRatios[] = {1, 1.25, 2};
    double scale = 1;
    while (scale == 1) scale = kZoomSteps[static_cast<std::size_t>(d(0, kZoomSteps.size() - 1))] * kRatios[d(0, 2)];
    const QPointF origin(d.Chance(30) ? 0 : d(0, 1500) / 10.0, d.Chance(30) ? 0 : d(0, 1000) / 10.0);
    const QSize target(d(40, 400), d(40, 300));
    return Looking{SceneView{scale, origin}, target};
  });
}

// Qt's one-pixel pen runs well past the ends of a flat ellipse; moving, removing or reshaping
// one by area must still clear all it painted.
TEST(PartialRepaint, AFlatEllipseLeavesNothingBehind) {
  for (const QRect& box : {QRect(QPoint(124, 119), QPoint(235, 125)), QRect(QPoint(60, 120), QPoint(560, 122)),
                           QRect(QPoint(300, 20), QPoint(304, 380))})
  for (const std::uint8_t brush : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{4}}) {
    std::vector<stFigure> figures{Fig(FigureKind::Rectangle, 10, 10, 40, 40, 1),
                                  Fig(FigureKind::Ellipse, box.left(), box.top(), box.right(), box.bottom(), 1)};
    figures[1].BrushStyle = brush;
    Trial t = NewTrial(figures, 700, 400, kWhite, false);
    ScenePainter painter;
    painter.RedrawScene(t.image, t.scene, t.state, {});
    const auto same = [&](const char* what) {
      Trial full = NewTrial(t.scene.Figures, 700, 400, kWhite, false);
      ScenePainter().RedrawScene(full.image, full.scene, full.state, {});
      EXPECT_EQ(FirstDifference(t.image, full.image), "") << what << " " << box.width() << "x" << box.height()
                                                         << " brush " << int(brush);
    };
    t.scene.Figures[1].Y0 += 40, t.scene.Figures[1].Y1 += 40;
    painter.RedrawChanged(t.image, t.scene, t.state, {}, {1});
    same("moved");
    t.scene.Figures[1].Selected = true;
    painter.RedrawChanged(t.image, t.scene, t.state, {}, {1});
    same("selected");
    t.scene.Figures.erase(t.scene.Figures.begin() + 1);
    const ListReshape removal{{1}, 0, {}};
    painter.RedrawChanged(t.image, t.scene, t.state, {}, {}, nullptr, &removal);
    same("removed");
  }
}

TEST(PartialRepaint, AMoveRepaintsTheOldAndNewPlaceOnly) {
  std::vector<stFigure> figures;
  for (int k = 0; k < 20; ++k) figures.push_back(Fig(FigureKind::Rectangle, 20 + k * 30, 20, 40 + k * 30, 40, 1));
  Trial t = NewTrial(figures, 700, 400, kWhite, false);
  ScenePainter painter;
  QRect repainted;
  painter.RedrawChanged(t.image, t.scene, t.state, {}, {}, &repainted);
  EXPECT_EQ(repainted, t.image.rect()) << "the first repaint is a whole one";

  t.scene.Figures[3].X0 += 5;
  t.scene.Figures[3].X1 += 5;
  painter.RedrawChanged(t.image, t.scene, t.state, {}, {3}, &repainted);
  EXPECT_TRUE(repainted.contains(QRect(110, 20, 26, 21))) << "old and new place of the figure";
  EXPECT_LT(repainted.width(), 60);
  EXPECT_LT(repainted.height(), 60);

  painter.RedrawChanged(t.image, t.scene, t.state, {}, {}, &repainted);
  EXPECT_TRUE(repainted.isEmpty()) << "nothing touched, nothing painted";

  // Something else drew into the image: the next repaint cannot trust it.
  painter.DrawFigure(t.image, t.scene.Figures[0], t.scene, t.state, {});
  painter.RedrawChanged(t.image, t.scene, t.state, {}, {0}, &repainted);
  EXPECT_EQ(repainted, t.image.rect());

  // A changed setting or figure count repaints everything.
  t.state.MarkSize = 9;
  painter.RedrawChanged(t.image, t.scene, t.state, {}, {0}, &repainted);
  EXPECT_EQ(repainted, t.image.rect());
  t.scene.Figures.pop_back();
  painter.RedrawChanged(t.image, t.scene, t.state, {}, {0}, &repainted);
  EXPECT_EQ(repainted, t.image.rect());
}

TEST(SceneIndex, FindsWhatAPlainSearchFinds) {
  Dice d(5);
  SceneIndex index;
  std::vector<QRect> extents(300);
  index.Reset(extents.size(), QSize(500, 300));
  for (int round = 0; round < 6; ++round) {
    // From the third round on, figures are also removed, put among the others and appended, as
    // deleting, drawing and undoing do.
    if (round >= 2) {
      ListReshape reshape;
      for (int k = 0; k < d(0, 40); ++k) reshape.Removed.push_back(d(0, static_cast<int>(extents.size()) - 1));
      std::sort(reshape.Removed.begin(), reshape.Removed.end());
      reshape.Removed.erase(std::unique(reshape.Removed.begin(), reshape.Removed.end()), reshape.Removed.end());
      for (auto r = reshape.Removed.rbegin(); r != reshape.Removed.rend(); ++r) extents.erase(extents.begin() + *r);
      for (int k = d(0, 20); k > 0; --k) {
        const int at = d(0, static_cast<int>(extents.size()));
        for (int& p : reshape.Inserted)
          if (p >= at) ++p;
        reshape.Inserted.push_back(at);
        extents.insert(extents.begin() + at, QRect());
      }
      std::sort(reshape.Inserted.begin(), reshape.Inserted.end());
      reshape.Appended = d(0, 30);
      extents.resize(extents.size() + static_cast<std::size_t>(reshape.Appended));
      std::vector<int> placeAfter, newPlaces;
      ASSERT_TRUE(ReshapePlaces(reshape, index.Size(), placeAfter, newPlaces));
      index.Reshape(placeAfter, extents.size());
      ASSERT_EQ(index.Size(), extents.size());
      for (int p : newPlaces) EXPECT_TRUE(index.Extent(p).isNull());
    }
    for (std::size_t i = 0; i < extents.size(); ++i) {
      if (round > 0 && d.Chance(60)) continue;
      // Some far outside the image, some empty, some over all of it.
      const int x = d(-900, 1400), y = d(-900, 1200);
      extents[i] = d.Chance(10) ? QRect() : d.Chance(5) ? QRect(-5000, -5000, 20000, 20000) : QRect(x, y, d(1, 300), d(1, 200));
      index.Set(static_cast<int>(i), extents[i]);
    }
    for (int q = 0; q < 200; ++q) {
      const QRect area(d(-700, 800), d(-700, 700), d(1, 400), d(1, 400));
      std::vector<int> want, got;
      for (std::size_t i = 0; i < extents.size(); ++i)
        if (extents[i].intersects(area)) want.push_back(static_cast<int>(i));
      index.Query(area, got);
      ASSERT_EQ(got, want) << "round " << round << " query " << q;
    }
  }
}

}  // namespace
}  // namespace korvan::test
