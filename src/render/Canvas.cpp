#include "render/Canvas.h"

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "model/ColorRef.h"
#include "model/FontConversion.h"
#include "support/ZString.h"

namespace korvan {

using pixel::Coord;

namespace {

bool SameKey(const CanvasFont& e, const stFont& f, const QString& name) {
  return e.Height == f.Height && e.Size == f.Size && e.Pitch == f.Pitch && e.Bold == f.Bold &&
         e.Italic == f.Italic && e.Underline == f.Underline && e.StrikeOut == f.StrikeOut && e.Name == name;
}

// Dash lengths of the standard cosmetic pens in pixels (pen widths for wider pens), on first.
struct Dashes {
  int count = 0;
  int lengths[6] = {};
  int period = 0;
};

Dashes DashesOf(std::uint8_t style) {
  auto make = [](std::initializer_list<int> l) {
    Dashes d;
    for (int v : l) d.lengths[d.count++] = v, d.period += v;
    return d;
  };
  switch (style) {
    case 1: return make({18, 6});
    case 2: return make({3, 3});
    case 3: return make({9, 6, 3, 6});
    case 4: return make({9, 3, 3, 3, 3, 3});
    default: return {};
  }
}

QList<qreal> DashPattern(std::uint8_t style) {
  const Dashes d = DashesOf(style);
  QList<qreal> out;
  for (int i = 0; i < d.count; ++i) out.append(d.lengths[i]);
  return out;
}

QPen MakePen(ColorRef color, int width, std::uint8_t style) {
  const int w = std::clamp(width, 1, pixel::kMaxPenWidth);
  QPen pen(ToQColor(color), w);
  // One-pixel lines leave out their end point; wide ones end and join round like the platform's
  // geometric pens.
  pen.setCapStyle(w == 1 ? Qt::FlatCap : Qt::RoundCap);
  pen.setJoinStyle(w == 1 ? Qt::MiterJoin : Qt::RoundJoin);
  if (style == 5) {
    pen.setStyle(Qt::NoPen);
  } else if (const QList<qreal> dashes = DashPattern(style); !dashes.isEmpty()) {
    pen.setDashPattern(dashes);
  }
  // 0 solid, 6 inside-frame and unknown codes draw solid.
  return pen;
}

Qt::BrushStyle QtBrushStyle(std::uint8_t style) {
  switch (style) {
    case 1: return Qt::NoBrush;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::FDiagPattern;  // "\": down from left to right
    case 5: return Qt::BDiagPattern;  // "/": up from left to right
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

// Dashed and dotted styles; clear (5) draws nothing and every other code draws solid.
bool QtPenIsPatterned(std::uint8_t style) { return style >= 1 && style <= 4; }

bool Solid(std::uint8_t brushStyle) { return QtBrushStyle(brushStyle) == Qt::SolidPattern; }

// Liang-Barsky: cuts the segment to the box; false when nothing of it is inside.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const QRectF& box) {
  const double dx = x1 - x0, dy = y1 - y0;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - box.left(), box.right() - x0, y0 - box.top(), box.bottom() - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double ox = x0, oy = y0;
  x0 = ox + t0 * dx;
  y0 = oy + t0 * dy;
  x1 = ox + t1 * dx;
  y1 = oy + t1 * dy;
  return true;
}

// Sutherland-Hodgman against the four sides of box.
QPolygonF ClipPolygon(QPolygonF poly, const QRectF& box) {
  auto clipSide = [](const QPolygonF& in, auto inside, auto cross) {
    QPolygonF out;
    for (qsizetype i = 0; i < in.size(); ++i) {
      const QPointF a = in[i], b = in[(i + 1) % in.size()];
      const bool ia = inside(a), ib = inside(b);
      if (ia) out.append(a);
      if (ia != ib) out.append(cross(a, b));
    }
    return out;
  };
  auto atX = [](QPointF a, QPointF b, double x) {
    return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x()));
  };
  auto atY = [](QPointF a, QPointF b, double y) {
    return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
  };
  const double l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
  poly = clipSide(poly, [&](QPointF p) { return p.x() >= l; }, [&](QPointF a, QPointF c) { return atX(a, c, l); });
  poly = clipSide(poly, [&](QPointF p) { return p.x() <= r; }, [&](QPointF a, QPointF c) { return atX(a, c, r); });
  poly = clipSide(poly, [&](QPointF p) { return p.y() >= t; }, [&](QPointF a, QPointF c) { return atY(a, c, t); });
  poly = clipSide(poly, [&](QPointF p) { return p.y() <= b; }, [&](QPointF a, QPointF c) { return atY(a, c, b); });
  return poly;
}

bool AllInLimit(const QPoint* points, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (!pixel::InLimit(points[i].x()) || !pixel::InLimit(points[i].y())) return false;
  return true;
}

// One axis of a stretch: the visible destination span and the source span drawn into it.
struct StretchAxis {
  double dst = 0, dstLen = 0, src = 0, srcLen = 0;
  bool mirrored = false;
};

bool VisibleAxis(Coord from, Coord to, int sourceLen, int deviceLen, StretchAxis& a) {
  const double lo = static_cast<double>(std::min(from, to)), hi = static_cast<double>(std::max(from, to));
  const double vlo = std::max(lo, 0.0), vhi = std::min(hi, static_cast<double>(deviceLen));
  if (vhi <= vlo) return false;
  const double span = static_cast<double>(to - from);  // signed: negative mirrors
  auto sourceAt = [&](double screen) { return (screen - static_cast<double>(from)) / span * sourceLen; };
  a.mirrored = span < 0;
  a.dst = vlo;
  a.dstLen = vhi - vlo;
  // Screen coordinates grow left to right; in a mirrored axis the source runs the other way.
  const double s0 = a.mirrored ? sourceAt(vhi) : sourceAt(vlo);
  const double s1 = a.mirrored ? sourceAt(vlo) : sourceAt(vhi);
  a.src = s0;
  a.srcLen = s1 - s0;
  return a.srcLen > 0;
}

}  // namespace

const CanvasFont& PaintCache::Font(const stFont& font, const QString* faceOverride) {
  const QString& name = faceOverride ? *faceOverride : font.Name;
  for (const auto& e : fonts_)
    if (SameKey(*e, font, name)) return *e;

  auto e = std::make_unique<CanvasFont>();
  e->Height = font.Height;
  e->Size = font.Size;
  e->Name = name;
  e->Pitch = font.Pitch;
  e->Bold = font.Bold;
  e->Italic = font.Italic;
  e->Underline = font.Underline;
  e->StrikeOut = font.StrikeOut;
  e->Id = ++fontIds_;
  stFont sane = font;
  sane.Name = name;
  sane.Height = std::clamp(font.Height, -kMaxFontPixels, kMaxFontPixels);
  sane.Size = std::min(font.Size, kMaxFontPixels * 72 / kSceneDpi);
  e->Font = ToQFont(sane);
  if (e->Font.pixelSize() <= 0) e->Font.setPixelSize(1);
  e->Metrics = QFontMetrics(e->Font);
  e->LineHeight = e->Metrics.height();
  e->Ascent = e->Metrics.ascent();

  if (fonts_.size() < kMaxFonts) {
    fonts_.push_back(std::move(e));
    return *fonts_.back();
  }
  fonts_[nextFont_] = std::move(e);
  const CanvasFont& out = *fonts_[nextFont_];
  nextFont_ = (nextFont_ + 1) % kMaxFonts;
  return out;
}

TextRun& PaintCache::Run(const CanvasFont& font, const QString& text) {
  Key key{font.Id, 0, text};
  if (auto it = runs_.find(key); it != runs_.end()) return it.value();
  if (runs_.size() >= kMaxRuns) runs_.clear();
  TextRun& run = runs_[key];
  run.Width = font.Metrics.horizontalAdvance(text);
  return run;
}

const QString& PaintCache::Number(double value) {
  quint64 bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if (auto it = numbers_.find(bits); it != numbers_.end()) return it.value();
  if (numbers_.size() >= kMaxLayouts) numbers_.clear();
  return numbers_[bits] = ZString::FormatNumber(value);
}

const QImage& PaintCache::Upward(const CanvasFont& font, ColorRef color, const QString& text) {
  Key key{font.Id, color, text};
  if (auto it = upward_.find(key); it != upward_.end()) return it.value();
  if (upward_.size() >= kMaxLayouts) upward_.clear();
  const int m = UpwardMargin(font);
  QImage upright(Run(font, text).Width + 2 * m, font.LineHeight + 2 * m, QImage::Format_ARGB32_Premultiplied);
  upright.fill(Qt::transparent);
  QPainter p(&upright);
  p.setFont(font.Font);
  p.setPen(ToQColor(color));
  p.drawText(QPoint(m, m + font.Ascent), text);
  p.end();
  return upward_[key] = upright.transformed(QTransform(0, -1, 1, 0, 0, 0));
}

const std::vector<WordSpan>* PaintCache::Layout(const CanvasFont& font, std::int64_t room, const QString& text) const {
  const auto it = layouts_.constFind(Key{font.Id, room, text});
  return it == layouts_.cend() ? nullptr : &it.value();
}

void PaintCache::StoreLayout(const CanvasFont& font, std::int64_t room, const QString& text,
                             std::vector<WordSpan> lines) {
  if (layouts_.size() >= kMaxLayouts) layouts_.clear();
  layouts_.insert(Key{font.Id, room, text}, std::move(lines));
}

Canvas::Canvas(QPainter& painter, QImage& image, PaintCache& cache, const QRect& clip, const SceneView& view)
    : p_(painter), device_(image.size()), cache_(cache), font_(&cache.Font(stFont{})) {
  const QRect whole(QPoint(0, 0), device_);
  const QRect imageClip = clip.isValid() ? clip.intersected(whole) : whole;
  if (!view.Identity()) {
    viewed_ = true;
    snapped_ = true;
    viewTransform_ = view.Transform();
    viewInverse_ = viewTransform_.inverted();
    // Hatches go through the view like the rest of the drawing: laid from the scene's corner and
    // enlarged with it, they stay with the drawing when the view scrolls, and a zoomed or
    // high-density canvas shows them as the scene image does (Qt lays them in target pixels from
    // an origin of its own otherwise).
    p_.setRenderHint(QPainter::NonCosmeticBrushPatterns, true);
    viewScale_ = view.Scale;
    if (imageClip != whole) p_.setClipRect(imageClip);
    p_.setWorldTransform(viewTransform_);
    // The scene pixels the target shows, with one more round them for the rounding.
    clip_ = viewTransform_.inverted().mapRect(QRectF(imageClip)).toAlignedRect().adjusted(-1, -1, 1, 1);
    clipped_ = true;
    device_ = QSize(clip_.right() + 1, clip_.bottom() + 1);
  } else {
    // The painter has the image to itself already, so this neither copies nor detaches it.
    bits_ = image.bits();
    stride_ = image.bytesPerLine();
    clip_ = imageClip;
    clipped_ = clip_ != whole;
    if (clipped_) p_.setClipRect(clip_);
    // A repainted area holds a few pixels of most of the figures it paints.
    culling_ = clipped_;
    cull_ = clip_;
  }
  // Wide enough that a clipped edge never shows, even under the widest pen.
  const double margin = pixel::kMaxPenWidth + 64;
  guard_ = viewed_ ? QRectF(clip_).adjusted(-margin, -margin, margin, margin)
                   : QRectF(-margin, -margin, device_.width() + 2 * margin, device_.height() + 2 * margin);
}

Canvas::Canvas(QPainter& painter, QSize sceneSize, PaintCache& cache, const SceneView& view)
    : p_(painter), device_(sceneSize), cache_(cache), font_(&cache.Font(stFont{})) {
  viewed_ = true;
  viewTransform_ = view.Transform() * painter.worldTransform();
  viewScale_ = 1;
  p_.setWorldTransform(viewTransform_);
  clip_ = QRect(QPoint(0, 0), sceneSize);
  clipped_ = true;
  const double margin = pixel::kMaxPenWidth + 64;
  guard_ = QRectF(clip_).adjusted(-margin, -margin, margin, margin);
}

namespace {
Coord Xof(const QPoint& p) { return p.x(); }
Coord Yof(const QPoint& p) { return p.y(); }
Coord Xof(const CPoint& p) { return p.X; }
Coord Yof(const CPoint& p) { return p.Y; }
}  // namespace

void Canvas::CullOutside(const QRect& scene) {
  culling_ = true;
  cull_ = scene;
}

bool Canvas::Touch(Coord l, Coord t, Coord r, Coord b, Coord pad) {
  if (extent_ == nullptr && !culling_) return false;
  // Far beyond any image; keeps the sums below clear of overflow.
  static constexpr Coord kFar = Coord{1} << 29;
  const auto c = [](Coord v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
  const QRect reach(QPoint(c(std::min(l, r) - pad), c(std::min(t, b) - pad)),
                    QPoint(c(std::max(l, r) + pad), c(std::max(t, b) + pad)));
  if (extent_ != nullptr) {
    *extent_ |= reach;
    if (measureOnly_) return true;
  }
  return culling_ && !reach.intersects(cull_);
}

template <typename Pt>
bool Canvas::TouchPoints(const Pt* points, std::size_t count, Coord pad) {
  if ((extent_ == nullptr && !culling_) || count == 0) return measureOnly_;
  Coord l = Xof(points[0]), r = l, t = Yof(points[0]), b = t;
  for (std::size_t i = 1; i < count; ++i) {
    l = std::min(l, Xof(points[i]));
    r = std::max(r, Xof(points[i]));
    t = std::min(t, Yof(points[i]));
    b = std::max(b, Yof(points[i]));
  }
  return Touch(l, t, r, b, pad);
}

Coord Canvas::PenReach() const { return Coord{std::clamp(PenWidth, 1, pixel::kMaxPenWidth)} + 2; }

void Canvas::RestoreTransform() {
  if (viewed_)
    p_.setWorldTransform(viewTransform_);
  else
    p_.resetTransform();
}

void Canvas::SetFont(const stFont& font, const QString* faceOverride) {
  font_ = &cache_.Font(font, faceOverride);
  fontColor_ = font.Color;
}

void Canvas::UsePen() {
  if (!penBuilt_ || builtPenColor_ != PenColor || builtPenWidth_ != PenWidth || builtPenStyle_ != PenStyle) {
    pen_ = MakePen(PenColor, PenWidth, PenStyle);
    builtPenColor_ = PenColor;
    builtPenWidth_ = PenWidth;
    builtPenStyle_ = PenStyle;
    penBuilt_ = true;
    held_ = Held::None;
  }
  if (held_ != Held::Shape) {
    p_.setPen(pen_);
    held_ = Held::Shape;
  }
}

void Canvas::UseNoPen() {
  if (held_ != Held::NoPen) {
    p_.setPen(noPen_);
    held_ = Held::NoPen;
  }
}

void Canvas::UseTextPen() {
  if (!textPenBuilt_ || builtTextColor_ != fontColor_) {
    textPen_ = QPen(ToQColor(fontColor_));
    builtTextColor_ = fontColor_;
    textPenBuilt_ = true;
    if (held_ == Held::Text) held_ = Held::None;
  }
  if (held_ != Held::Text) {
    p_.setPen(textPen_);
    held_ = Held::Text;
  }
  if (painterFont_ != font_->Id) {
    p_.setFont(font_->Font);
    painterFont_ = font_->Id;
  }
}

void Canvas::UseBrush() {
  if (brushBuilt_ && builtBrushColor_ == BrushColor && builtBrushStyle_ == BrushStyle) return;
  brush_ = QBrush(ToQColor(BrushColor), QtBrushStyle(BrushStyle));
  p_.setBrush(brush_);
  if (Solid(BrushStyle)) {
    p_.setBackground(brush_);
    p_.setBackgroundMode(Qt::OpaqueMode);
  } else {
    p_.setBackgroundMode(Qt::TransparentMode);
  }
  builtBrushColor_ = BrushColor;
  builtBrushStyle_ = BrushStyle;
  brushBuilt_ = true;
}

void Canvas::ViewedThinLine(Coord ax, Coord ay, Coord bx, Coord by) {
  const Coord dx = bx - ax, dy = by - ay;
  const Coord n = std::max(std::llabs(dx), std::llabs(dy));
  if (n == 0) return;
  // Below one target pixel a line would fall between the pixels' centres: keep it one wide.
  const double width = viewScale_ < 1 ? 1 / viewScale_ : 1.0;
  if ((dx == 0 || dy == 0) && DashesOf(PenStyle).count == 0) {
    // Solid and straight, the commonest line of a drawing: the band of its pixels as one fill,
    // far cheaper than a stroke (the start pixel in, the end pixel out, whichever way it runs).
    const Coord from = dx == 0 ? (dy > 0 ? ay : by + 1) : (dx > 0 ? ax : bx + 1);
    double x = static_cast<double>(dx == 0 ? ax : from), y = static_cast<double>(dy == 0 ? ay : from);
    double w = dx == 0 ? width : static_cast<double>(n), h = dy == 0 ? width : static_cast<double>(n);
    if (dx == 0) x += 0.5 - width / 2;
    if (dy == 0) y += 0.5 - width / 2;
    QRectF band(x, y, w, h);
    band = band.intersected(guard_);
    if (band.isEmpty()) return;
    if (snapped_) {
      // The target pixels whose centres the band covers, counted here: where an edge falls
      // exactly between two pixels, Qt's own rounding was seen to go either way depending on what
      // the painter had drawn before, and a repainted area must match the whole repaint. The
      // rectangle handed on has whole-pixel edges, which no rounding can move.
      const QRectF d = viewTransform_.mapRect(band);
      const double l = std::ceil(d.left() - 0.5), r = std::ceil(d.right() - 0.5);
      const double t = std::ceil(d.top() - 0.5), b = std::ceil(d.bottom() - 0.5);
      if (r <= l || b <= t) return;
      band = viewInverse_.mapRect(QRectF(l, t, r - l, b - t));
    }
    p_.fillRect(band, ToQColor(PenColor));
    return;
  }
  if (!thinPenBuilt_ || builtThinColor_ != PenColor || builtThinStyle_ != PenStyle) {
    // A filled band, not a cosmetic line, whose pixels would depend on where the target is cut.
    thinPen_ = QPen(ToQColor(PenColor), width);
    thinPen_.setCapStyle(Qt::FlatCap);
    if (const QList<qreal> dashes = DashPattern(PenStyle); !dashes.isEmpty()) thinPen_.setDashPattern(dashes);
    builtThinColor_ = PenColor;
    builtThinStyle_ = PenStyle;
    thinPenBuilt_ = true;
  }
  p_.setPen(thinPen_);
  held_ = Held::None;
  UseBrush();  // the gaps of a dashed line take a solid brush
  // The pixels of the line are the unit squares round the points k / n of the way, k = 0 .. n - 1:
  // their band runs from half a step before the first centre to half a step before the end's.
  const double hx = 0.5 * static_cast<double>(dx) / static_cast<double>(n);
  const double hy = 0.5 * static_cast<double>(dy) / static_cast<double>(n);
  double x0 = static_cast<double>(ax) + 0.5 - hx, y0 = static_cast<double>(ay) + 0.5 - hy;
  double x1 = static_cast<double>(bx) + 0.5 - hx, y1 = static_cast<double>(by) + 0.5 - hy;
  if (ClipSegment(x0, y0, x1, y1, guard_)) p_.drawLine(QLineF(x0, y0, x1, y1));
}

void Canvas::ThinLine(Coord ax, Coord ay, Coord bx, Coord by) {
  if (PenStyle == 5) return;
  if (viewed_) return ViewedThinLine(ax, ay, bx, by);
  if (bits_ == nullptr) return;
  const Coord dx = bx - ax, dy = by - ay;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const Coord n = xMajor ? std::llabs(dx) : std::llabs(dy);  // pixels drawn, the end excluded
  if (n == 0) return;
  const Coord major0 = xMajor ? ax : ay, minor0 = xMajor ? ay : ax;
  const Coord majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const Coord minorDelta = xMajor ? dy : dx;
  const Coord minorStep = minorDelta >= 0 ? 1 : -1;
  const Coord d = std::llabs(minorDelta);
  if (clip_.isEmpty()) return;
  const Coord majorMin = xMajor ? clip_.left() : clip_.top(), majorMax = xMajor ? clip_.right() : clip_.bottom();
  const Coord minorMin = xMajor ? clip_.top() : clip_.left(), minorMax = xMajor ? clip_.bottom() : clip_.right();

  // Pixel k (0 .. n - 1) lies at major0 + k * majorStep; only the ones inside the clip are walked.
  Coord kFirst = 0, kLast = n - 1;
  if (majorStep > 0) {
    kFirst = std::max<Coord>(kFirst, majorMin - major0);
    kLast = std::min<Coord>(kLast, majorMax - major0);
  } else {
    kFirst = std::max<Coord>(kFirst, major0 - majorMax);
    kLast = std::min<Coord>(kLast, major0 - majorMin);
  }
  if (kFirst > kLast) return;

  // Minor offset of pixel k: k * d / n rounded half up, kept as quotient and remainder of
  // (2 k d + n) / 2n so that stepping needs no multiplication.
  const __int128 num = static_cast<__int128>(2) * kFirst * d + n;
  const Coord twoN = 2 * n;
  Coord q = static_cast<Coord>(num / twoN);
  Coord r = static_cast<Coord>(num % twoN);

  const Dashes dashes = DashesOf(PenStyle);
  const bool opaque = Solid(BrushStyle);
  const QRgb on = ToQRgb(PenColor), gap = ToQRgb(BrushColor);
  if (d == 0 && dashes.count == 0) {
    // Solid and straight along a row or a column: the commonest line of a drawing.
    if (minor0 < minorMin || minor0 > minorMax) return;
    const Coord lo = major0 + (majorStep > 0 ? kFirst : -kLast), hi = major0 + (majorStep > 0 ? kLast : -kFirst);
    if (xMajor) {
      QRgb* row = reinterpret_cast<QRgb*>(bits_ + minor0 * stride_);
      std::fill(row + lo, row + hi + 1, on);
    } else {
      for (Coord y = lo; y <= hi; ++y) reinterpret_cast<QRgb*>(bits_ + y * stride_)[minor0] = on;
    }
    return;
  }
  for (Coord k = kFirst; k <= kLast; ++k) {
    const Coord major = major0 + k * majorStep;
    const Coord minor = minor0 + q * minorStep;
    r += 2 * d;
    if (r >= twoN) {
      r -= twoN;
      ++q;
    }
    if (minor < minorMin || minor > minorMax) continue;
    bool lit = true;
    if (dashes.count > 0) {
      Coord pos = k % dashes.period;
      int i = 0;
      while (pos >= dashes.lengths[i]) pos -= dashes.lengths[i++];
      lit = i % 2 == 0;
      if (!lit && !opaque) continue;
    }
    const Coord x = xMajor ? major : minor, y = xMajor ? minor : major;
    reinterpret_cast<QRgb*>(bits_ + y * stride_)[x] = lit ? on : gap;
  }
}

void Canvas::Line(Coord x0, Coord y0, Coord x1, Coord y1) {
  if (Touch(x0, y0, x1, y1, ThinPen() ? 1 : PenReach())) return;
  if (ThinPen()) return ThinLine(x0, y0, x1, y1);
  UsePen();
  UseBrush();  // the gaps of a dashed line take the brush
  if (pixel::InLimit(x0) && pixel::InLimit(y0) && pixel::InLimit(x1) && pixel::InLimit(y1)) {
    p_.drawLine(QLine(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)));
    return;
  }
  double fx0 = static_cast<double>(x0), fy0 = static_cast<double>(y0);
  double fx1 = static_cast<double>(x1), fy1 = static_cast<double>(y1);
  if (ClipSegment(fx0, fy0, fx1, fy1, guard_)) p_.drawLine(QLineF(fx0, fy0, fx1, fy1));
}

void Canvas::Polyline(const QPoint* points, std::size_t count) {
  if (TouchPoints(points, count, ThinPen() ? 1 : PenReach())) return;
  if (count < 2) return;
  if (ThinPen()) {
    for (std::size_t i = 1; i < count; ++i) ThinLine(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
    return;
  }
  UsePen();
  UseBrush();
  if (AllInLimit(points, count)) {
    p_.drawPolyline(points, static_cast<int>(count));
    return;
  }
  for (std::size_t i = 1; i < count; ++i) Line(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y());
}

bool Canvas::FillConvex(const CPoint* points, std::size_t count) {
  if (bits_ == nullptr || count < 3 || !Solid(BrushStyle)) return false;
  Coord top = points[0].Y, bottom = points[0].Y;
  for (std::size_t i = 0; i < count; ++i) {
    if (!pixel::InLimit(points[i].X) || !pixel::InLimit(points[i].Y)) return false;
    top = std::min(top, points[i].Y);
    bottom = std::max(bottom, points[i].Y);
  }
  // Pixels whose centres lie inside, row by row; a convex outline cuts each row once.
  const QRgb color = ToQRgb(BrushColor);
  const Coord rowFrom = std::max<Coord>(top, clip_.top()), rowTo = std::min<Coord>(bottom, clip_.bottom());
  for (Coord y = rowFrom; y <= rowTo; ++y) {
    const double yc = static_cast<double>(y) + 0.5;
    double lo = 0, hi = 0;
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
      const CPoint& a = points[i];
      const CPoint& b = points[(i + 1) % count];
      if (a.Y == b.Y) continue;
      const double ay = static_cast<double>(a.Y), by = static_cast<double>(b.Y);
      if (yc < std::min(ay, by) || yc > std::max(ay, by)) continue;
      const double x = static_cast<double>(a.X) + (yc - ay) * static_cast<double>(b.X - a.X) / (by - ay);
      lo = any ? std::min(lo, x) : x;
      hi = any ? std::max(hi, x) : x;
      any = true;
    }
    if (!any) continue;
    const Coord from = std::max<Coord>(static_cast<Coord>(std::ceil(lo - 0.5)), clip_.left());
    const Coord to = std::min<Coord>(static_cast<Coord>(std::ceil(hi - 0.5)) - 1, clip_.right());
    QRgb* row = reinterpret_cast<QRgb*>(bits_ + y * stride_);
    for (Coord x = from; x <= to; ++x) row[x] = color;
  }
  return true;
}

template <typename Pt>
void Canvas::PolygonOf(const Pt* points, std::size_t count) {
  if (TouchPoints(points, count, PenReach())) return;
  if (count == 0) return;
  const bool thin = ThinPen();
  if constexpr (std::is_same_v<Pt, CPoint>) {
    // The small convex shapes (heads, triangles, rhombi) are filled here, far cheaper than
    // QPainter's general polygon filler; their outline follows.
    if (thin && FillConvex(points, count)) {
      for (std::size_t i = 0; i < count; ++i) {
        const Pt& a = points[i];
        const Pt& b = points[(i + 1) % count];
        ThinLine(Xof(a), Yof(a), Xof(b), Yof(b));
      }
      return;
    }
  }
  UseBrush();
  // A thin outline is drawn edge by edge below, so that every corner gets its pixel.
  if (thin) {
    UseNoPen();
  } else {
    UsePen();
  }
  if (!thin || QtBrushStyle(BrushStyle) != Qt::NoBrush) {
    bool inLimit = true;
    for (std::size_t i = 0; i < count; ++i) inLimit = inLimit && pixel::InLimit(Xof(points[i])) && pixel::InLimit(Yof(points[i]));
    if constexpr (std::is_same_v<Pt, QPoint>) {
      if (inLimit) p_.drawPolygon(points, static_cast<int>(count), Qt::OddEvenFill);
    } else {
      if (inLimit && count <= 8) {
        QPoint q[8];
        for (std::size_t i = 0; i < count; ++i) q[i] = QPoint(static_cast<int>(points[i].X), static_cast<int>(points[i].Y));
        p_.drawPolygon(q, static_cast<int>(count), Qt::OddEvenFill);
      }
    }
    if (!inLimit || (!std::is_same_v<Pt, QPoint> && count > 8)) {
      QPolygonF poly;
      poly.reserve(static_cast<qsizetype>(count));
      for (std::size_t i = 0; i < count; ++i)
        poly.append(QPointF(static_cast<double>(Xof(points[i])), static_cast<double>(Yof(points[i]))));
      poly = ClipPolygon(poly, guard_);
      if (!poly.isEmpty()) p_.drawPolygon(poly, Qt::OddEvenFill);
    }
  }
  if (thin)
    for (std::size_t i = 0; i < count; ++i) {
      const Pt& a = points[i];
      const Pt& b = points[(i + 1) % count];
      ThinLine(Xof(a), Yof(a), Xof(b), Yof(b));
    }
}

void Canvas::Polygon(const CPoint* points, std::size_t count) { PolygonOf(points, count); }

void Canvas::Polygon(const QPoint* points, std::size_t count) { PolygonOf(points, count); }

bool Canvas::WideBands(Coord l, Coord t, Coord r, Coord b) {
  if (ThinPen() || QtPenIsPatterned(PenStyle)) return false;
  if (PenStyle == 5) return true;
  // A band of the pen's width about each edge, as QPainter centres it: from edge - width / 2.
  const Coord w = std::min(PenWidth, pixel::kMaxPenWidth), a = w / 2;
  const ColorRef c = PenColor;
  FillRect(pixel::Normalised(l - a, t - a, r - a + w, t - a + w), c);
  FillRect(pixel::Normalised(l - a, b - a, r - a + w, b - a + w), c);
  FillRect(pixel::Normalised(l - a, t - a, l - a + w, b - a + w), c);
  FillRect(pixel::Normalised(r - a, t - a, r - a + w, b - a + w), c);
  return true;
}

void Canvas::Frame(Coord l, Coord t, Coord r, Coord b) {
  if (Touch(l, t, r, b, PenReach())) return;
  if (PenStyle == 5) return;
  if (WideBands(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b))) return;
  const QPoint frame[5] = {{static_cast<int>(pixel::ClampCoord(l)), static_cast<int>(pixel::ClampCoord(t))},
                           {static_cast<int>(pixel::ClampCoord(r)), static_cast<int>(pixel::ClampCoord(t))},
                           {static_cast<int>(pixel::ClampCoord(r)), static_cast<int>(pixel::ClampCoord(b))},
                           {static_cast<int>(pixel::ClampCoord(l)), static_cast<int>(pixel::ClampCoord(b))},
                           {static_cast<int>(pixel::ClampCoord(l)), static_cast<int>(pixel::ClampCoord(t))}};
  Polyline(frame, 5);
}

void Canvas::Rectangle(Coord l, Coord t, Coord r, Coord b) {
  if (Touch(l, t, r, b, PenReach())) return;
  const pixel::WinRect w = pixel::Normalised(l, t, r, b);
  if (w.Empty()) return;
  UseBrush();
  // The outline lies on the outer pixels and covers the brush there, so the brush may fill all.
  if (ThinPen() || (PenStyle != 5 && !QtPenIsPatterned(PenStyle))) {
    if (QtBrushStyle(BrushStyle) != Qt::NoBrush) p_.fillRect(pixel::FillRect(w), brush_);
    if (ThinPen()) {
      ThinLine(w.Left, w.Top, w.Right - 1, w.Top);
      ThinLine(w.Right - 1, w.Top, w.Right - 1, w.Bottom - 1);
      ThinLine(w.Right - 1, w.Bottom - 1, w.Left, w.Bottom - 1);
      ThinLine(w.Left, w.Bottom - 1, w.Left, w.Top);
      // A single pixel has four edges of no length.
      if (w.Right - w.Left == 1 && w.Bottom - w.Top == 1) ThinLine(w.Left, w.Top, w.Left + 1, w.Top);
    } else {
      WideBands(w.Left, w.Top, w.Right - 1, w.Bottom - 1);
    }
    return;
  }
  UsePen();
  p_.drawRect(pixel::ShapeRect(w));
}

void Canvas::RoundRect(Coord l, Coord t, Coord r, Coord b, int cornerW, int cornerH) {
  if (Touch(l, t, r, b, PenReach())) return;
  const pixel::WinRect w = pixel::Normalised(l, t, r, b);
  if (w.Empty()) return;
  UsePen();
  UseBrush();
  p_.drawRoundedRect(pixel::ShapeRect(w), cornerW / 2.0, cornerH / 2.0, Qt::AbsoluteSize);
}

void Canvas::Ellipse(Coord l, Coord t, Coord r, Coord b) {
  // Qt's one-pixel pen runs past the ends of a flat ellipse, by up to a tenth of its length (a few
  // pixels tall): what it may paint reaches a quarter of the long side further that way.
  Coord alongX = 0, alongY = 0;
  if (std::clamp(PenWidth, 1, pixel::kMaxPenWidth) == 1) {
    const Coord w = std::llabs(r - l), h = std::llabs(b - t);
    if (std::min(w, h) <= 32) (w >= h ? alongX : alongY) = std::max(w, h) / 4;
  }
  if (Touch(std::min(l, r) - alongX, std::min(t, b) - alongY, std::max(l, r) + alongX, std::max(t, b) + alongY,
            PenReach()))
    return;
  const pixel::WinRect w = pixel::Normalised(l, t, r, b);
  if (w.Empty()) return;
  UsePen();
  UseBrush();
  p_.drawEllipse(pixel::ShapeRect(w));
}

void Canvas::FillRect(const pixel::WinRect& r) {
  if (Touch(r.Left, r.Top, r.Right, r.Bottom, 1)) return;
  if (r.Empty()) return;
  UseBrush();
  p_.fillRect(pixel::FillRect(r), brush_);
}

void Canvas::FillRect(const pixel::WinRect& r, ColorRef color) {
  if (Touch(r.Left, r.Top, r.Right, r.Bottom, 1)) return;
  if (r.Empty()) return;
  p_.fillRect(pixel::FillRect(r), ToQColor(color));
}

namespace {

QStaticText& Prepared(QStaticText& st, bool& ready, const QString& text, const QFont& font, const QTransform& t) {
  if (!ready) {
    st.setText(text);
    st.setTextFormat(Qt::PlainText);
    st.setPerformanceHint(QStaticText::AggressiveCaching);
    st.prepare(t, font);
    ready = true;
  }
  return st;
}

}  // namespace

void Canvas::TextOut(Coord x, Coord y, const QString& text) {
  // Glyphs may overhang their cell (italics, accents): a line height of room on every side.
  if ((extent_ != nullptr || culling_) &&
      Touch(x, y, x + TextWidth(text), y + TextHeight(), TextHeight() + 2))
    return;
  if (text.isEmpty() || !pixel::InLimit(x) || !pixel::InLimit(y)) return;
  UseBrush();  // a solid brush would box the text, as on the platform
  UseTextPen();
  DrawRun(x, y, text);
}

void Canvas::DrawRun(Coord x, Coord y, const QString& text) {
  TextRun& run = cache_.Run(*font_, text);
  const QPoint at(static_cast<int>(x), static_cast<int>(y));
  if (!viewed_) {
    p_.drawStaticText(at, Prepared(run.Upright, run.UprightReady, text, font_->Font, QTransform()));
    return;
  }
  bool ready = run.ViewedScale == viewScale_;
  run.ViewedScale = viewScale_;
  p_.drawStaticText(at, Prepared(run.Viewed, ready, text, font_->Font, QTransform::fromScale(viewScale_, viewScale_)));
}

void Canvas::TextRect(const pixel::WinRect& clip, Coord x, Coord y, const QString& text) {
  if (Touch(clip.Left, clip.Top, clip.Right, clip.Bottom, 1)) return;
  // A clip rectangle given backwards holds nothing, unlike a shape's rectangle.
  if (clip.Empty()) return;
  const pixel::WinRect clamped{pixel::ClampCoord(clip.Left), pixel::ClampCoord(clip.Top),
                               pixel::ClampCoord(clip.Right), pixel::ClampCoord(clip.Bottom)};
  const QRect box = pixel::FillRect(clamped).intersected(clip_);
  if (box.isEmpty() || text.isEmpty() || !pixel::InLimit(x) || !pixel::InLimit(y)) return;
  UseBrush();
  UseTextPen();
  if (viewed_) {
    // The view's own clip is in target pixels; the cell's is added to it and taken off again.
    p_.save();
    p_.setClipRect(box, Qt::IntersectClip);
    DrawRun(x, y, text);
    p_.restore();
    held_ = Held::None;
    painterFont_ = 0;
    brushBuilt_ = false;
    return;
  }
  p_.setClipRect(box);
  DrawRun(x, y, text);
  if (clipped_)
    p_.setClipRect(clip_);
  else
    p_.setClipping(false);
}

void Canvas::TextOutUpward(Coord x, Coord y, const QString& text) {
  // The turned cell, its margin and a line height of room for overhangs.
  if ((extent_ != nullptr || culling_) &&
      Touch(x, y - TextWidth(text), x + TextHeight(), y, PaintCache::UpwardMargin(*font_) + TextHeight() + 2))
    return;
  if (text.isEmpty() || !pixel::InLimit(x) || !pixel::InLimit(y)) return;
  if (viewed_) {
    // Turned pixels would blur when scaled: the text itself is turned, onto the same place
    // (upright point (u, v) of the text lands on (x + v, y - u)).
    UseBrush();
    UseTextPen();
    p_.setWorldTransform(QTransform(0, -1, 1, 0, static_cast<double>(x), static_cast<double>(y)) * viewTransform_);
    p_.drawText(QPointF(0, font_->Ascent), text);
    RestoreTransform();
    return;
  }
  const QImage& turned = cache_.Upward(*font_, fontColor_, text);
  // Upright pixel (u, v) of the cell lands on (x + v, y - 1 - u): the text reads upward from (x, y).
  const int m = PaintCache::UpwardMargin(*font_);
  p_.drawImage(QPoint(static_cast<int>(x) - m, static_cast<int>(y) - turned.height() + m), turned);
}

void Canvas::StretchDraw(Coord x0, Coord y0, Coord x1, Coord y1, const QImage& image) {
  if (Touch(x0, y0, x1, y1, 1)) return;
  if (image.isNull()) return;
  StretchAxis ax, ay;
  if (!VisibleAxis(x0, x1, image.width(), device_.width(), ax) ||
      !VisibleAxis(y0, y1, image.height(), device_.height(), ay))
    return;
  const QRectF source(ax.src, ay.src, ax.srcLen, ay.srcLen);
  if (!ax.mirrored && !ay.mirrored) {
    p_.drawImage(QRectF(ax.dst, ay.dst, ax.dstLen, ay.dstLen), image, source);
    return;
  }
  // Draw unmirrored at the origin and let the transform flip it onto its place.
  const double sx = ax.mirrored ? -1 : 1, sy = ay.mirrored ? -1 : 1;
  const double ox = ax.mirrored ? ax.dst + ax.dstLen : ax.dst;
  const double oy = ay.mirrored ? ay.dst + ay.dstLen : ay.dst;
  p_.setWorldTransform(QTransform(sx, 0, 0, sy, ox, oy) * (viewed_ ? viewTransform_ : QTransform()));
  p_.drawImage(QRectF(0, 0, ax.dstLen, ay.dstLen), image, source);
  RestoreTransform();
}

}  // namespace korvan
