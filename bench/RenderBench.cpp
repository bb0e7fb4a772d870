// A full repaint of a 1,000-figure scene (every kind, a third with text, half with dimension
// lines) at 1280 x 1024 and at 3000 x 2000, against a floor: the same primitives, prepared once,
// drawn by a bare QPainter loop that knows nothing of figures.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "model/ColorRef.h"
#include "model/FontConversion.h"
#include "document/SchemeExport.h"
#include "render/ImageExport.h"
#include "render/ScenePainter.h"
#include "support/ZString.h"
#include "QtBenchMain.h"

namespace {

using korvan::ColorRef;
using korvan::FigureKind;
using korvan::stFigure;
using korvan::ToQColor;

constexpr int kFigures = 1000;

const char* const kWords[] = {"стена", "окно", "дверь", "проём", "северная", "кухня", "комната", "площадь",
                              "отделка", "пол", "потолок", "штукатурка", "Wall", "window", "1.25", "м²"};

// Builds the benchmark scene from a fixed seed, so every run repaints the same figures. The figure
// count is 1,000 unless a caller passes another. The painter and the floor see identical input for
// each size.
korvan::stScena MakeScene(int w, int h, int figures = kFigures) {
  std::mt19937 rng(12345);
  // A fresh distribution is made on each call, and both ends are inclusive: pick(2, 9) yields 2 to
  // 9 words.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const FigureKind measured[] = {FigureKind::Rectangle, FigureKind::RoundRect, FigureKind::Ellipse,
                                 FigureKind::Triangle, FigureKind::SquareTriangle, FigureKind::Romb};
  const FigureKind plain[] = {FigureKind::Line,    FigureKind::Strelka, FigureKind::DoubleStrelka,
                              FigureKind::Picture, FigureKind::Photo,   FigureKind::Curve};
  const FigureKind texts[] = {FigureKind::Text, FigureKind::Table};
  // A 16 x 12 gradient image, assigned to every Picture and Photo figure below.
  QImage picture(16, 12, QImage::Format_RGB32);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) picture.setPixel(x, y, qRgb(x * 16, y * 20, 128));

  korvan::stScena scene;
  scene.ImageWidth = w;
  scene.ImageHeight = h;
  for (int i = 0; i < figures; ++i) {
    stFigure f;
    // i % 6: 0 rectangle with text and dimensions, 3 text box or table cell with text,
    // 2 and 4 measured kinds with dimensions, 1 and 5 the other kinds.
    const int slot = i % 6;
    // Example of the kind choice: i = 8 has slot 2 and takes measured[(8/3)%6] = measured[2], an
    // ellipse. i = 9 has slot 3 and takes texts[(9/6)%2] = texts[1], a table. i = 1 has slot 1 and
    // takes plain[0], a line.
    FigureKind kind;
    if (slot == 0) kind = FigureKind::Rectangle;
    else if (slot == 3) kind = texts[(i / 6) % 2];
    else if (slot == 2 || slot == 4) kind = measured[(i / 3) % 6];
    else kind = plain[(i / 3) % 6];
    f.Vid = static_cast<std::uint8_t>(kind);
    // Fill alternates in pairs: figures 0 and 1 are unfilled, 2 and 3 filled, and so on.
    f.VidFill = static_cast<std::uint8_t>((i / 2) % 2);
    const int fw = pick(30, 180), fh = pick(30, 140);
    // Upper bounds keep at least 60 px free to the right of and below each box for its dimension
    // lines, which reach 20 px out plus their labels. Example: w = 1280 and fw = 180 put X0 at
    // most at 1040 and X1 at most at 1220.
    f.X0 = pick(10, w - fw - 60);
    f.Y0 = pick(10, h - fh - 60);
    f.X1 = f.X0 + fw;
    f.Y1 = f.Y0 + fh;
    // Every seventh figure has X0 > X1, so both painters get reversed corners; MakeFloor
    // normalizes the box.
    if (i % 7 == 0) std::swap(f.X0, f.X1);
    f.PenColor = static_cast<ColorRef>(pick(0, 0x7F7F7F));
    f.PenWidth = i % 5 == 0 ? 2 : 1;
    // Nines are tested first, so i = 99 gets style 1 and i = 22 gets style 2. Floor::Pen turns 1
    // into an 18/6 dash and 2 into a 3/3 dash.
    f.PenStyle = static_cast<std::uint8_t>(i % 9 == 0 ? 1 : i % 11 == 0 ? 2 : 0);
    f.BrushColor = static_cast<ColorRef>(pick(0x404040, 0xFFFFFF));
    // Every fourth figure draws a hatch style from 2 to 7, the rest 0. The floor applies it only
    // to filled figures and uses style 1 for the others.
    f.BrushStyle = static_cast<std::uint8_t>(i % 4 == 0 ? pick(2, 7) : 0);
    // Slots 0, 2 and 4 are half of all figures, and these show dimension lines.
    f.ShowStrelki = slot == 0 || slot == 2 || slot == 4;
    // Width runs from 0.01 to 9.00 and Height from 0.01 to 5.00. These are the numbers the
    // dimension labels print.
    f.Width = pick(1, 900) / 100.0;
    f.Height = pick(1, 500) / 100.0;
    f.Font.Name = QStringLiteral("Arial");
    f.Font.Size = 10;
    f.Font.Color = static_cast<ColorRef>(pick(0, 0x404040));
    // Only slots 0 and 3 get text, which is a third of the figures. Each text is 2 to 9 words from
    // kWords, joined by spaces.
    if (slot == 0 || slot == 3) {
      QStringList words;
      for (int k = pick(2, 9); k > 0; --k) words.append(QString::fromUtf8(kWords[pick(0, 15)]));
      f.Text = words.join(QLatin1Char(' '));
      f.TextPosition = static_cast<std::uint8_t>(i % 3);
    }
    if (kind == FigureKind::Picture || kind == FigureKind::Photo) f.Picture = picture;
    // A curve has 20 points stepping across the box width, each at a random height within the box.
    if (kind == FigureKind::Curve)
      for (int k = 0; k < 20; ++k) f.Points.emplace_back(f.X0 + k * fw / 20, f.Y0 + pick(0, fh));
    f.Name = QStringLiteral("Фигура_%1").arg(i + 1);
    // Every hundredth figure is selected, so the 1,000-figure scene has ten selection outlines
    // with marks.
    f.Selected = i % 100 == 0;
    scene.Figures.push_back(std::move(f));
  }
  return scene;
}

// One primitive of the floor, with everything it needs made beforehand.
struct Prim {
  // The kind chooses which fields matter. Lines, polylines and polygons read points (a line uses
  // the first two). Every other kind reads rect, and for text only its top-left corner.
  enum Kind { Line, Polyline, Polygon, Rect, RoundRect, Ellipse, Image, Text, TextUp, Fill } kind;
  // These are indexes into the pens, brushes and fonts vectors of Floor, not objects.
  int pen = 0, brush = 0, font = 0;
  QRect rect;
  QPolygon points;
  QString text;
  // Points at a figure's Picture in the scene, so that scene must outlive the Floor.
  const QImage* image = nullptr;
};

// Holds every pen, brush and font made ahead of time, so Paint only indexes and draws. ascents
// runs parallel to fonts.
struct Floor {
  std::vector<QPen> pens;
  std::vector<QBrush> brushes;
  std::vector<QFont> fonts;
  std::vector<int> ascents;
  std::vector<Prim> prims;
  ColorRef background = 0xFFFFFF;

  // Every call appends a new pen, even for a repeated colour, and returns its index. Width is
  // raised to at least 1, with a flat cap at width 1 and a round cap above it.
  int Pen(ColorRef c, int w, int style) {
    QPen p(ToQColor(c), std::max(w, 1));
    p.setCapStyle(w <= 1 ? Qt::FlatCap : Qt::RoundCap);
    if (style == 1) p.setDashPattern({18, 6});
    if (style == 2) p.setDashPattern({3, 3});
    pens.push_back(p);
    return static_cast<int>(pens.size()) - 1;
  }
  // style & 7 keeps the index inside the eight-entry table. 0 gives a solid brush and 1 gives no
  // brush.
  int Brush(ColorRef c, int style) {
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                            Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    brushes.emplace_back(ToQColor(c), styles[style & 7]);
    return static_cast<int>(brushes.size()) - 1;
  }
  void Add(Prim p) { prims.push_back(std::move(p)); }

  // Fills the background, then draws the primitives in the order they were added, so later ones
  // cover earlier ones. Every kind that fills sets its own brush first, so no brush leaks from one
  // primitive to the next.
  void Paint(QImage& image) const {
    QPainter p(&image);
    p.fillRect(image.rect(), ToQColor(background));
    for (const Prim& d : prims) {
      switch (d.kind) {
        case Prim::Line:
          p.setPen(pens[d.pen]);
          p.drawLine(d.points[0], d.points[1]);
          break;
        case Prim::Polyline:
          p.setPen(pens[d.pen]);
          p.drawPolyline(d.points);
          break;
        case Prim::Polygon:
          p.setPen(pens[d.pen]);
          p.setBrush(brushes[d.brush]);
          p.drawPolygon(d.points);
          break;
        case Prim::Rect:
          p.setPen(pens[d.pen]);
          p.setBrush(brushes[d.brush]);
          p.drawRect(d.rect);
          break;
        case Prim::RoundRect:
          p.setPen(pens[d.pen]);
          p.setBrush(brushes[d.brush]);
          p.drawRoundedRect(d.rect, 15, 15);
          break;
        case Prim::Ellipse:
          p.setPen(pens[d.pen]);
          p.setBrush(brushes[d.brush]);
          p.drawEllipse(d.rect);
          break;
        case Prim::Image:
          p.drawImage(d.rect, *d.image);
          break;
        case Prim::Text:
          p.setPen(pens[d.pen]);
          p.setFont(fonts[d.font]);
          // drawText at a point places the baseline there, so the font's ascent is added to turn
          // the recorded top into a baseline.
          p.drawText(d.rect.topLeft() + QPoint(0, ascents[d.font]), d.text);
          break;
        case Prim::TextUp:
          p.setPen(pens[d.pen]);
          p.setFont(fonts[d.font]);
          // The rotation turns the text to read upward from the recorded corner. resetTransform
          // must follow, or every later primitive would be drawn rotated.
          p.translate(d.rect.topLeft());
          p.rotate(-90);
          p.drawText(0, ascents[d.font], d.text);
          p.resetTransform();
          break;
        case Prim::Fill:
          p.fillRect(d.rect, brushes[d.brush]);
          break;
      }
    }
  }
};

// The primitives our painter draws for the scene, taken from the figures with plain arithmetic;
// text lines come from the layout the painter recorded.
Floor MakeFloor(const korvan::stScena& scene) {
  // Uses the first figure's font for every text, so the scene must not be empty. MakeScene gives
  // all figures Arial 10, and text colour comes from the pen.
  Floor fl;
  fl.background = scene.BackgroundColor;
  QFont font = korvan::ToQFont(scene.Figures.front().Font);
  fl.fonts.push_back(font);
  fl.ascents.push_back(QFontMetrics(font).ascent());
  const QFontMetrics fm(font);
  // One shared set of pens and brushes serves all dimension lines and selection marks. dot is the
  // 3/3 dashed pen for selection outlines.
  const int gray = fl.Pen(0x808080, 1, 0), grayBrush = fl.Brush(0x808080, 0);
  const int markBrush = fl.Brush(0, 0), dot = fl.Pen(0, 1, 2);
  // Adds a filled arrowhead with its tip at (tipX, tipY), widening back toward the from-point.
  // Example: from (0, 0) to tip (100, 0) gives ux = -1 and uy = 0, so the corners are (100, 0),
  // (87, -4) and (87, 4). A zero-length call collapses to one point.
  auto head = [&](int fromX, int fromY, int tipX, int tipY, int pen, int brush) {
    const double dx = fromX - tipX, dy = fromY - tipY, len = std::hypot(dx, dy);
    const double ux = len > 0 ? dx / len : 0, uy = len > 0 ? dy / len : 0;
    QPolygon tri{QPoint(tipX, tipY), QPoint(int(tipX + 13 * ux - 4 * uy), int(tipY + 13 * uy + 4 * ux)),
                 QPoint(int(tipX + 13 * ux + 4 * uy), int(tipY + 13 * uy - 4 * ux))};
    // The aggregate fields go in order: kind, pen, brush, font, rect, points, text, image.
    fl.Add({Prim::Polygon, pen, brush, 0, {}, tri, {}, nullptr});
  };
  for (const stFigure& f : scene.Figures) {
    // Each figure adds its own pen and brush, so both vectors grow with the figure count.
    const int pen = fl.Pen(f.PenColor, f.PenWidth, f.PenStyle);
    // Unfilled figures get style 1, which is no brush.
    const int brush = fl.Brush(f.BrushColor, f.VidFill ? f.BrushStyle : 1);
    const QRect box = QRect(QPoint(f.X0, f.Y0), QPoint(f.X1, f.Y1)).normalized();
    const int mx = f.X0 + (f.X1 - f.X0) / 2, my = f.Y0 + (f.Y1 - f.Y0) / 2;
    switch (f.Kind()) {
      case FigureKind::Line:
        fl.Add({Prim::Line, pen, 0, 0, {}, QPolygon{QPoint(f.X0, f.Y0), QPoint(f.X1, f.Y1)}, {}, nullptr});
        break;
      case FigureKind::Rectangle:
      case FigureKind::Text:
      case FigureKind::Table:
        // Rectangles and tables always get a frame. A text box gets one only when it is filled.
        if (f.VidFill || f.Is(FigureKind::Table) || f.Is(FigureKind::Rectangle))
          fl.Add({Prim::Rect, pen, brush, 0, box, {}, {}, nullptr});
        break;
      case FigureKind::RoundRect: fl.Add({Prim::RoundRect, pen, brush, 0, box, {}, {}, nullptr}); break;
      case FigureKind::Ellipse: fl.Add({Prim::Ellipse, pen, brush, 0, box, {}, {}, nullptr}); break;
      case FigureKind::Triangle:
        fl.Add({Prim::Polygon, pen, brush, 0, {}, QPolygon{QPoint(f.X0, f.Y1), QPoint(mx, f.Y0), QPoint(f.X1, f.Y1)}, {}, nullptr});
        break;
      case FigureKind::SquareTriangle:
        fl.Add({Prim::Polygon, pen, brush, 0, {}, QPolygon{QPoint(f.X0, f.Y0), QPoint(f.X1, f.Y1), QPoint(f.X0, f.Y1)}, {}, nullptr});
        break;
      case FigureKind::Romb:
        fl.Add({Prim::Polygon, pen, brush, 0, {},
                QPolygon{QPoint(f.X0, my), QPoint(mx, f.Y0), QPoint(f.X1, my), QPoint(mx, f.Y1)}, {}, nullptr});
        break;
      case FigureKind::Strelka:
      // Both arrow kinds draw a line with a solid-filled head at (X1, Y1). Strelka adds an 8 x 8
      // dot at the start, and DoubleStrelka adds a second head there.
      case FigureKind::DoubleStrelka: {
        const int fill = fl.Brush(f.BrushColor, 0);
        fl.Add({Prim::Line, pen, 0, 0, {}, QPolygon{QPoint(f.X0, f.Y0), QPoint(f.X1, f.Y1)}, {}, nullptr});
        if (f.Is(FigureKind::Strelka))
          fl.Add({Prim::Ellipse, pen, fill, 0, QRect(f.X0 - 4, f.Y0 - 4, 8, 8), {}, {}, nullptr});
        else
          head(f.X1, f.Y1, f.X0, f.Y0, pen, fill);
        head(f.X0, f.Y0, f.X1, f.Y1, pen, fill);
        break;
      }
      case FigureKind::Picture:
      case FigureKind::Photo: fl.Add({Prim::Image, 0, 0, 0, box, {}, {}, &f.Picture}); break;
      case FigureKind::Curve: {
        QPolygon pts;
        for (const QPoint& q : f.Points) pts.append(q);
        // A filled curve is drawn as a closed polygon, an unfilled one as an open polyline.
        fl.Add({f.VidFill ? Prim::Polygon : Prim::Polyline, pen, brush, 0, {}, pts, {}, nullptr});
        break;
      }
      case FigureKind::None: break;
    }
    if (!f.Text.isEmpty()) {
      const int textPen = fl.Pen(f.Font.Color, 1, 0);
      // TextLines were recorded by the ScenePainter during Setup's first repaint. Lines whose top
      // is at or below the box's bottom are skipped.
      for (const korvan::stTextLine& l : f.TextLines)
        if (l.Top < box.bottom())
          fl.Add({Prim::Text, textPen, 0, 0, QRect(l.Left, l.Top, 1, 1), {}, l.Text, nullptr});
    }
    if (f.ShowStrelki) {
      // The vertical dimension line stands 20 px right of the box and the horizontal one 20 px
      // below it. Each has extension lines from the box and heads at both ends.
      const int xe = box.right() + 20, ye = box.bottom() + 20;
      fl.Add({Prim::Line, gray, 0, 0, {}, QPolygon{QPoint(box.right(), f.Y0), QPoint(xe, f.Y0)}, {}, nullptr});
      fl.Add({Prim::Line, gray, 0, 0, {}, QPolygon{QPoint(box.right(), f.Y1), QPoint(xe, f.Y1)}, {}, nullptr});
      fl.Add({Prim::Line, gray, 0, 0, {}, QPolygon{QPoint(xe, f.Y0), QPoint(xe, f.Y1)}, {}, nullptr});
      head(xe, f.Y1, xe, f.Y0, gray, grayBrush);
      head(xe, f.Y0, xe, f.Y1, gray, grayBrush);
      const QString h = korvan::ZString::FormatNumber(f.Height);
      // The height label is placed one font height left of the line. It starts half its width
      // below the middle, so the upward text is centred on my.
      fl.Add({Prim::TextUp, gray, 0, 0, QRect(xe - fm.height(), my + fm.horizontalAdvance(h) / 2, 1, 1), {}, h, nullptr});
      fl.Add({Prim::Line, gray, 0, 0, {}, QPolygon{QPoint(f.X0, box.bottom()), QPoint(f.X0, ye)}, {}, nullptr});
      fl.Add({Prim::Line, gray, 0, 0, {}, QPolygon{QPoint(f.X1, box.bottom()), QPoint(f.X1, ye)}, {}, nullptr});
      fl.Add({Prim::Line, gray, 0, 0, {}, QPolygon{QPoint(f.X0, ye), QPoint(f.X1, ye)}, {}, nullptr});
      head(f.X1, ye, f.X0, ye, gray, grayBrush);
      head(f.X0, ye, f.X1, ye, gray, grayBrush);
      const QString w = korvan::ZString::FormatNumber(f.Width);
      // The width label is centred on mx, and its top sits one font height above the horizontal
      // dimension line.
      fl.Add({Prim::Text, gray, 0, 0, QRect(mx - fm.horizontalAdvance(w) / 2, ye - fm.height(), 1, 1), {}, w, nullptr});
    }
    if (f.Selected) {
      // Each selection mark is a 6 x 6 black square at the position the painter recorded, and a
      // dotted outline closes around the box.
      for (const korvan::MarkRect& m : f.MarkRects)
        fl.Add({Prim::Fill, 0, markBrush, 0, QRect(m.Left, m.Top, 6, 6), {}, {}, nullptr});
      fl.Add({Prim::Polyline, dot, 0, 0, {},
              QPolygon{box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft(), box.topLeft()}, {}, nullptr});
    }
  }
  return fl;
}

// Members are built in order. The scene comes first, then the bitmap sized from state, then one
// real repaint that fills in the text lines and marks MakeFloor reads. The floor holds pointers
// into scene, so a Setup stays in place in Get's statics.
struct Setup {
  korvan::stScena scene;
  korvan::EditorState state;
  QImage image;
  korvan::ScenePainter painter;
  Floor floor;

  Setup(int w, int h) : scene(MakeScene(w, h)) {
    state.ImageWidth = w;
    state.ImageHeight = h;
    korvan::ResizeSceneBitmap(image, state);
    painter.RedrawScene(image, scene, state, {});  // text lines and marks for the floor
    floor = MakeFloor(scene);
  }
};

// Both statics are built on the first call, outside any timing. Any size other than 1280 x 1024
// returns the 3000 x 2000 setup.
Setup& Get(int w, int h) {
  static Setup small(1280, 1024);
  static Setup large(3000, 2000);
  return w == 1280 && h == 1024 ? small : large;
}

// Reuses the painter that already drew this scene in Setup, so each measured pass finds whatever
// it kept from earlier passes.
void BM_RedrawScene(benchmark::State& st) {
  Setup& s = Get(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  for (auto _ : st) {
    s.painter.RedrawScene(s.image, s.scene, s.state, {});
    benchmark::DoNotOptimize(s.image.constBits());
  }
}

// The first repaint after start-up or after loading another scheme: nothing measured or shaped yet.
void BM_RedrawSceneColdCache(benchmark::State& st) {
  Setup& s = Get(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  for (auto _ : st) {
    // The painter is constructed inside the timed loop, so its construction is part of each
    // measurement.
    korvan::ScenePainter fresh;
    fresh.RedrawScene(s.image, s.scene, s.state, {});
    benchmark::DoNotOptimize(s.image.constBits());
  }
}

void BM_BareQPainterFloor(benchmark::State& st) {
  Setup& s = Get(static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
  for (auto _ : st) {
    // Draws into the same bitmap the painter uses, so both benchmarks write to an image of equal
    // size.
    s.floor.Paint(s.image);
    benchmark::DoNotOptimize(s.image.constBits());
  }
}

// The zoomed canvas paints what its viewport shows (1280 x 1024 here) through the view; the scene is
// still walked whole. Argument: the zoom in percent.
void BM_RedrawView(benchmark::State& st) {
  Setup& s = Get(1280, 1024);
  const double zoom = static_cast<double>(st.range(0)) / 100;
  // The target is the image size times the zoom, capped at the image size. At 25 % it is 320 x
  // 256, and at 200 % it is 2560 x 2048 capped to 1280 x 1024.
  const QSize shown = (QSizeF(s.image.size()) * zoom).toSize().boundedTo(s.image.size());
  QImage target(shown, QImage::Format_RGB32);
  // Looking at the middle of the scene.
  const korvan::SceneView view{zoom, QPointF((s.image.width() - shown.width() / zoom) / 2,
                                             (s.image.height() - shown.height() / zoom) / 2)};
  for (auto _ : st) {
    s.painter.RedrawView(target, view, s.image.size(), s.scene, s.state, {});
    benchmark::DoNotOptimize(target.constBits());
  }
}

// 10,000 figures on 3000 x 2000: a full 1:1 repaint, and a zoom step (every other step 150 % and
// 200 %, a 1280 x 1024 viewport), which is what the window paints when the zoom changes.
struct Large {
  // Ten times the default figure count. The constructor paints once, so the timed passes follow an
  // earlier repaint.
  korvan::stScena scene = MakeScene(3000, 2000, 10000);
  korvan::EditorState state;
  QImage image;
  korvan::ScenePainter painter;
  Large() {
    state.ImageWidth = 3000;
    state.ImageHeight = 2000;
    korvan::ResizeSceneBitmap(image, state);
    painter.RedrawScene(image, scene, state, {});
  }
};

Large& GetLarge() {
  // Built on the first call of a 10k benchmark, and those are registered last.
  static Large large;
  return large;
}

void BM_RedrawScene10k(benchmark::State& st) {
  Large& s = GetLarge();
  for (auto _ : st) {
    s.painter.RedrawScene(s.image, s.scene, s.state, {});
    benchmark::DoNotOptimize(s.image.constBits());
  }
}

void BM_ZoomStep10k(benchmark::State& st) {
  Large& s = GetLarge();
  QImage target(1280, 1024, QImage::Format_RGB32);
  // Flipped before use, so the first iteration paints at 200 % and the next at 150 %.
  bool up = false;
  for (auto _ : st) {
    up = !up;
    const double zoom = up ? 2.0 : 1.5;
    // Centres a 1280 x 1024 viewport on the scene middle (1500, 1000). At 200 % this shows 640 x
    // 512 scene pixels from (1180, 744).
    const korvan::SceneView view{zoom, QPointF(1500 - 640 / zoom, 1000 - 512 / zoom)};
    s.painter.RedrawView(target, view, s.image.size(), s.scene, s.state, {});
    benchmark::DoNotOptimize(target.constBits());
  }
}

// Wall time is reported, not CPU time of this thread.
BENCHMARK(BM_RedrawScene)->Args({1280, 1024})->Args({3000, 2000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RedrawSceneColdCache)->Args({1280, 1024})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareQPainterFloor)->Args({1280, 1024})->Args({3000, 2000})->Unit(benchmark::kMillisecond)->UseRealTime();
// What `korvan-cli render` does after loading: paint at 1:1 and write the PNG; and what `korvan-cli
// export` does for a PDF: the drawing as vectors on an A4 page and the calculation sheet.
void BM_RenderToPng(benchmark::State& st) {
  // Each iteration starts from nothing: a new painter, bitmap, scene copy and state copy. The PNG
  // write to the same temporary path is timed too, and the file is removed afterwards.
  Setup& s = Get(1280, 1024);
  const QString path = QDir::temp().filePath(QStringLiteral("korvan-bench.png"));
  for (auto _ : st) {
    korvan::ScenePainter painter;
    QImage image;
    korvan::ResizeSceneBitmap(image, s.state);
    // Copies are taken so every pass starts from the same scene and state. The copying is inside
    // the timing.
    korvan::stScena scene = s.scene;
    korvan::EditorState state = s.state;
    painter.RedrawScene(image, scene, state, {});
    benchmark::DoNotOptimize(korvan::SaveSceneImage(image, path, korvan::ImageFileFormat::Png));
  }
  QFile::remove(path);
}

void BM_ExportPdf(benchmark::State& st) {
  Setup& s = Get(1280, 1024);
  const QString path = QDir::temp().filePath(QStringLiteral("korvan-bench.pdf"));
  korvan::FormulaGrid rows;
  // Forty rows, each with a name, a text "i*2" and its value already filled in as 2i.
  for (int i = 0; i < 40; ++i)
    rows.append({QStringLiteral("Формула_%1").arg(i + 1), QStringLiteral("%1*2").arg(i), QString::number(i * 2)});
  korvan::PagesOptions options;
  options.Title = QStringLiteral("Бенчмарк");
  options.When = QDateTime::currentDateTime();
  // The date is fixed before the loop, and every pass overwrites the same temporary PDF.
  for (auto _ : st) benchmark::DoNotOptimize(korvan::WriteSchemePdf(path, s.scene, rows, s.state, options));
  QFile::remove(path);
}

BENCHMARK(BM_RenderToPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RedrawView)->Arg(25)->Arg(50)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
// Last: building 10,000 figures leaves a heap that slows whatever runs after it in this process.
BENCHMARK(BM_RedrawScene10k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZoomStep10k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// A QGuiApplication is enough to paint into a QImage and write PNG or PDF. RunQtBenchmarks picks
// the offscreen platform unless one is set.
int main(int argc, char** argv) { return korvan::RunQtBenchmarks<QGuiApplication>(argc, argv); }
