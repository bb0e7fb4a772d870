#include "render/ScenePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "model/ColorRef.h"
#include "render/FigureDrawing.h"

namespace korvan {

namespace {

// A painter over the scene image with the settings every drawing assumes.
void Prepare(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// How far beyond a figure's scene extent its pixels may land through a view, in target pixels:
// the rounding of scaled edges and the half pixel a stroke widened to one target pixel adds.
constexpr int kViewSlack = 2;

// The target pixels of a scene rectangle seen through view, with the slack round them.
QRect TargetArea(const SceneView& view, const QRect& scene) {
  return view.Transform().mapRect(QRectF(scene)).toAlignedRect().adjusted(-kViewSlack, -kViewSlack, kViewSlack,
                                                                          kViewSlack);
}

// The scene pixels whose figures (and grid lines) may reach a target area: its preimage, grown
// by more than the slack in scene pixels.
QRect SceneReach(const SceneView& view, const QRect& area) {
  const int grow = static_cast<int>(std::ceil((kViewSlack + 1) / view.Scale)) + 1;
  return view.Transform().inverted().mapRect(QRectF(area)).toAlignedRect().adjusted(-grow, -grow, grow, grow);
}

// Past this many figures whose looks a press changes, the repaint after it is a whole one.
constexpr std::size_t kMaxPressFigures = 64;

}  // namespace

PaintResult ScenePainter::RedrawScene(QImage& bitmap, stScena& scene, EditorState& state,
                                      const PaintOptions& options, const QRect& clip) {
  return RedrawView(bitmap, SceneView(), bitmap.size(), scene, state, options, clip);
}

ScenePainter::Basis ScenePainter::BasisOf(const stScena& scene, const EditorState& state, const PaintOptions& options) {
  Basis b;
  b.sceneBackground = scene.BackgroundColor;
  b.background = state.BackgroundColor;
  b.gridColor = state.GridColor;
  b.strelkiColor = state.StrelkiColor;
  b.gridEnabled = state.GridEnabled;
  b.gridStep = state.GridStep;
  b.strelkiVidColor = state.StrelkiVidColor;
  b.markSize = state.MarkSize;
  b.roundRectRadius = state.RoundRectRadius;
  b.caretPos = state.CaretPos;
  b.mousePressed = options.MousePressed;
  b.dragExisting = options.DragExisting;
  b.caretShown = options.CaretShown;
  return b;
}

bool ScenePainter::SameImage(const QImage& target, const SceneView& view, QSize sceneSize, const stScena& scene) const {
  return indexed_ && image_ != nullptr && image_ == target.constBits() && imageSize_ == target.size() &&
         imageView_.Scale == view.Scale && imageView_.Origin == view.Origin && imageSceneSize_ == sceneSize &&
         index_.Size() == scene.Figures.size();
}

bool ScenePainter::Unchanged(const QImage& target, const SceneView& view, QSize sceneSize, const stScena& scene,
                             const EditorState& state, const PaintOptions& options) const {
  return SameImage(target, view, sceneSize, scene) && basis_ == BasisOf(scene, state, options);
}

PaintResult ScenePainter::RedrawView(QImage& target, const SceneView& view, QSize sceneSize, stScena& scene,
                                     EditorState& state, const PaintOptions& options, const QRect& clip) {
  PaintResult result;
  if (target.isNull()) {
    for (std::size_t i = 0; i < scene.Figures.size(); ++i)
      if (scene.Figures[i].Selected) result.LastSelected = static_cast<int>(i);
    return result;
  }
  // The caret's blink: only the caret changed since the last repaint, so only the figures that
  // reach the clip need painting.
  if (clip.isValid() && view.Identity()) {
    PaintOptions same = options;
    same.CaretShown = basis_.caretShown;
    if (Unchanged(target, view, sceneSize, scene, state, same) && !(options.CaretShown && selected_.size() > 1)) {
      RepaintArea(target, clip.intersected(target.rect()), scene, state, options);
      WriteBackSelected(scene, state, options);
      basis_.caretShown = options.CaretShown;
      result.LastSelected = selected_.empty() ? -1 : selected_.back();
      return result;
    }
  }

  QPainter p(&target);
  Prepare(p);
  if (clip.isValid()) p.setClipRect(clip);
  if (view.Identity()) {
    ClearSceneBitmap(p, sceneSize, scene, state);
    if (state.GridEnabled) DrawGrid(p, sceneSize.width(), sceneSize.height(), state);
  } else {
    // Beyond the scene image (the rounding of a zoomed edge) the background goes on.
    ClearSceneBitmap(p, target.size(), scene, state);
    if (state.GridEnabled) {
      const QRect area = clip.isValid() ? clip : target.rect();
      p.setWorldTransform(view.Transform());
      DrawGrid(p, sceneSize.width(), sceneSize.height(), state, SceneReach(view, area), 1 / std::min(view.Scale, 1.0));
      p.resetTransform();
    }
  }

  Canvas canvas(p, target, cache_, clip, view);
  // What the clear left on the canvas.
  canvas.PenColor = state.BackgroundColor;
  canvas.BrushColor = state.BackgroundColor;
  PaintContext ctx{canvas, state, scene.BackgroundColor, options, true};
  // Every figure's extent is recorded on the way, whatever the clip: the index then holds the
  // scene as it stands.
  index_.Reset(scene.Figures.size(), sceneSize);
  indexSceneSize_ = sceneSize;
  selected_.clear();
  for (std::size_t i = 0; i < scene.Figures.size(); ++i) {
    stFigure& f = scene.Figures[i];
    QRect extent;
    canvas.RecordExtent(&extent);
    korvan::DrawFigure(ctx, f);
    index_.Set(static_cast<int>(i), extent);
    if (f.Selected) selected_.push_back(static_cast<int>(i));
  }
  canvas.RecordExtent(nullptr);
  indexed_ = true;
  basis_ = BasisOf(scene, state, options);
  if (!clip.isValid()) {
    KeepImage(target, view, sceneSize);
  } else if (!view.Identity() || image_ != target.constBits() || !imageView_.Identity()) {
    // A clipped repaint through a view is not kept track of; one at 1:1 paints what the whole
    // repaint would, so the image it went into stays as good as it was.
    ForgetImage();
  }
  result.LastSelected = selected_.empty() ? -1 : selected_.back();
  return result;
}

PaintResult ScenePainter::RedrawChanged(QImage& bitmap, stScena& scene, EditorState& state,
                                        const PaintOptions& options, const std::vector<int>& touched,
                                        QRect* repainted, const ListReshape* reshape) {
  return RedrawViewChanged(bitmap, SceneView(), bitmap.size(), scene, state, options, touched, repainted, reshape);
}

bool ScenePainter::FollowReshape(const ListReshape& reshape, const stScena& scene, std::vector<QRect>& areas,
                                 std::vector<int>& newPlaces) {
  const std::size_t before = index_.Size();
  std::vector<int> placeAfter;
  // An empty scene takes the window's background rather than its own: that is the whole image.
  if (!indexed_ || before == 0 || scene.Figures.empty() || !ReshapePlaces(reshape, before, placeAfter, newPlaces) ||
      before - reshape.Removed.size() + newPlaces.size() != scene.Figures.size())
    return false;
  for (int r : reshape.Removed) areas.push_back(index_.Extent(r));
  index_.Reshape(placeAfter, scene.Figures.size());
  std::vector<int> kept;
  for (int s : selected_)
    if (placeAfter[static_cast<std::size_t>(s)] >= 0) kept.push_back(placeAfter[static_cast<std::size_t>(s)]);
  selected_ = std::move(kept);
  return true;
}

PaintResult ScenePainter::RedrawViewChanged(QImage& target, const SceneView& view, QSize sceneSize,
                                            stScena& scene, EditorState& state, const PaintOptions& options,
                                            const std::vector<int>& touched, QRect* repainted,
                                            const ListReshape* reshape) {
  const auto full = [&] {
    if (repainted != nullptr) *repainted = target.rect();
    return RedrawView(target, view, sceneSize, scene, state, options);
  };
  if (target.isNull()) return full();
  std::vector<int> figures = touched;
  std::vector<QRect> areas;
  if (reshape != nullptr && !reshape->Empty()) {
    // Places changed: the removed figures' old pixels are an area, the new ones are measured as
    // touched figures with nothing painted before.
    std::vector<int> added;
    if (!FollowReshape(*reshape, scene, areas, added)) return full();
    figures.insert(figures.end(), added.begin(), added.end());
  }
  // Scrolled, zoomed or resized over the same scene: none of the old pixels are kept, but the index
  // still tells which figures reach the new view, so the walk over every figure is not needed.
  const bool moved = !SameImage(target, view, sceneSize, scene);
  if (moved && (view.Identity() || !indexed_ || index_.Size() != scene.Figures.size() || indexSceneSize_ != sceneSize))
    return full();
  const Basis now = BasisOf(scene, state, options);
  if (!(basis_ == now)) {
    // The caret shows only in the selected figures, and a press or its end changes the looks of
    // those (a curve's marks) and of small figures with dimension lines: when only these changed,
    // those figures are what changed.
    Basis apart = basis_;
    apart.caretShown = now.caretShown;
    apart.caretPos = now.caretPos;
    apart.mousePressed = now.mousePressed;
    apart.dragExisting = now.dragExisting;
    if (!(apart == now)) return full();
    figures.insert(figures.end(), selected_.begin(), selected_.end());
    if (basis_.mousePressed != now.mousePressed || basis_.dragExisting != now.dragExisting) {
      for (std::size_t i = 0; i < scene.Figures.size(); ++i) {
        if (!HidesDimensionsWhilePressed(scene.Figures[i])) continue;
        // Many small figures with dimension lines: as cheap to paint everything.
        if (figures.size() >= touched.size() + selected_.size() + kMaxPressFigures) return full();
        figures.push_back(static_cast<int>(i));
      }
    }
  }
  std::sort(figures.begin(), figures.end());
  figures.erase(std::unique(figures.begin(), figures.end()), figures.end());
  if (!figures.empty() && (figures.front() < 0 || figures.back() >= static_cast<int>(scene.Figures.size())))
    return full();

  // Each touched figure measured as it stands now; its old extent is what the image shows of it.
  {
    QPainter p(&measureImage_);
    Canvas measure(p, measureImage_, cache_);
    PaintContext ctx{measure, state, scene.BackgroundColor, options, true};
    for (int i : figures) {
      stFigure& f = scene.Figures[static_cast<std::size_t>(i)];
      QRect now;
      measure.RecordExtent(&now, true);
      korvan::DrawFigure(ctx, f);
      areas.push_back(index_.Extent(i));
      areas.push_back(now);
      index_.Set(i, now);
      const auto at = std::lower_bound(selected_.begin(), selected_.end(), i);
      const bool listed = at != selected_.end() && *at == i;
      if (f.Selected && !listed) selected_.insert(at, i);
      if (!f.Selected && listed) selected_.erase(at);
    }
    measure.RecordExtent(nullptr);
  }
  // One caret is drawn per selected figure from the caret line the figures before it left; with
  // several, only the whole walk gets that order right.
  if (options.CaretShown && selected_.size() > 1) return full();

  QRect all = target.rect();
  if (moved) {
    PaintViewArea(target, view, sceneSize, all, scene, state, options);
    KeepImage(target, view, sceneSize);
  } else {
    const std::optional<QRect> painted = RepaintAreas(target, view, sceneSize, std::move(areas), scene, state, options);
    if (!painted) return full();
    all = *painted;
  }
  WriteBackSelected(scene, state, options);
  basis_ = now;
  if (repainted != nullptr) *repainted = all;
  PaintResult result;
  result.LastSelected = selected_.empty() ? -1 : selected_.back();
  return result;
}

std::optional<QRect> ScenePainter::RepaintAreas(QImage& target, const SceneView& view, QSize sceneSize,
                                                std::vector<QRect> areas, stScena& scene, EditorState& state,
                                                const PaintOptions& options) {
  // Areas that meet become one, so that no pixel is painted twice.
  const QRect image = target.rect();
  for (QRect& a : areas) a = (view.Identity() || a.isEmpty() ? a : TargetArea(view, a)).intersected(image);
  std::erase_if(areas, [](const QRect& a) { return a.isEmpty(); });
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t a = 0; a < areas.size() && !merged; ++a)
      for (std::size_t b = a + 1; b < areas.size() && !merged; ++b)
        if (areas[a].intersects(areas[b])) {
          areas[a] |= areas[b];
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(b));
          merged = true;
        }
  }
  QRect all;
  for (const QRect& a : areas) {
    if (view.Identity())
      RepaintArea(target, a, scene, state, options);
    else if (!RepaintViewArea(target, view, sceneSize, a, scene, state, options))
      return std::nullopt;
    all |= a;
  }
  return all;
}

void ScenePainter::KeepImage(const QImage& target, const SceneView& view, QSize sceneSize) {
  image_ = target.constBits();
  imageSize_ = target.size();
  imageView_ = view;
  imageSceneSize_ = sceneSize;
}

void ScenePainter::RepaintArea(QImage& bitmap, const QRect& area, stScena& scene, EditorState& state,
                               const PaintOptions& options) {
  if (area.isEmpty()) return;
  QPainter p(&bitmap);
  Prepare(p);
  p.setClipRect(area);
  ClearSceneBitmap(p, bitmap.size(), scene, state);
  if (state.GridEnabled) DrawGrid(p, bitmap.width(), bitmap.height(), state, area);
  Canvas canvas(p, bitmap, cache_, area);
  PaintFiguresMeeting(canvas, area, scene, state, options);
}

void ScenePainter::PaintFiguresMeeting(Canvas& canvas, const QRect& reach, stScena& scene, EditorState& state,
                                       const PaintOptions& options) {
  // What the clear left on the canvas.
  canvas.PenColor = state.BackgroundColor;
  canvas.BrushColor = state.BackgroundColor;
  PaintContext ctx{canvas, state, scene.BackgroundColor, options, true};
  index_.Query(reach, found_);
  for (int i : found_) korvan::DrawFigure(ctx, scene.Figures[static_cast<std::size_t>(i)]);
}

void ScenePainter::PaintViewArea(QImage& image, const SceneView& view, QSize sceneSize, const QRect& area,
                                 stScena& scene, EditorState& state, const PaintOptions& options) {
  const QRect reach = SceneReach(view, area);
  QPainter p(&image);
  Prepare(p);
  ClearSceneBitmap(p, image.size(), scene, state, area);
  if (state.GridEnabled) {
    p.setWorldTransform(view.Transform());
    DrawGrid(p, sceneSize.width(), sceneSize.height(), state, reach, 1 / std::min(view.Scale, 1.0));
    p.resetTransform();
  }
  Canvas canvas(p, image, cache_, QRect(), view);
  canvas.CullOutside(reach);
  PaintFiguresMeeting(canvas, reach, scene, state, options);
}

bool ScenePainter::RepaintViewArea(QImage& target, const SceneView& view, QSize sceneSize, const QRect& area,
                                   stScena& scene, EditorState& state, const PaintOptions& options) {
  if (scratch_.size() != target.size() || scratch_.format() != target.format()) {
    scratch_ = QImage(target.size(), target.format());
    if (scratch_.isNull()) return false;
  }
  PaintViewArea(scratch_, view, sceneSize, area, scene, state, options);
  const qsizetype pixel = target.depth() / 8;
  const auto row = static_cast<std::size_t>(area.width() * pixel);
  for (int y = area.top(); y <= area.bottom(); ++y)
    std::memcpy(target.scanLine(y) + area.left() * pixel, scratch_.constScanLine(y) + area.left() * pixel, row);
  return true;
}

void ScenePainter::WriteBackSelected(stScena& scene, EditorState& state, const PaintOptions& options) const {
  // In list order, as the whole walk writes them, so the last figure to set the caret line wins.
  for (int i : selected_) {
    stFigure& f = scene.Figures[static_cast<std::size_t>(i)];
    if (!CurveBeingDrawn(f, options)) {
      f.MarkRects = MarkRectsOf(f, state.MarkSize);
      state.MarkColor = InvertedColor(scene.BackgroundColor);
    }
    if (LaysOutText(f)) CaretFromPosition(f, state);
  }
}

PaintResult ScenePainter::PaintOnto(QPainter& p, const SceneView& view, QSize sceneSize, stScena& scene,
                                    EditorState& state, const PaintOptions& options) {
  PaintResult result;
  for (std::size_t i = 0; i < scene.Figures.size(); ++i)
    if (scene.Figures[i].Selected) result.LastSelected = static_cast<int>(i);
  p.save();
  Prepare(p);
  const QTransform outer = p.worldTransform();
  p.setWorldTransform(view.Transform() * outer);
  ClearSceneBitmap(p, sceneSize, scene, state);
  if (state.GridEnabled) DrawGrid(p, sceneSize.width(), sceneSize.height(), state);
  p.setWorldTransform(outer);
  {
    Canvas canvas(p, sceneSize, cache_, view);
    canvas.PenColor = state.BackgroundColor;
    canvas.BrushColor = state.BackgroundColor;
    PaintContext ctx{canvas, state, scene.BackgroundColor, options, true};
    for (stFigure& f : scene.Figures) korvan::DrawFigure(ctx, f);
  }
  p.restore();
  return result;
}

void ScenePainter::DrawFigure(QImage& bitmap, stFigure& figure, const stScena& scene, EditorState& state,
                              const PaintOptions& options) {
  if (bitmap.isNull()) return;
  if (bitmap.constBits() == image_) ForgetImage();
  QPainter p(&bitmap);
  Prepare(p);
  Canvas canvas(p, bitmap, cache_);
  PaintContext ctx{canvas, state, scene.BackgroundColor, options, false};
  korvan::DrawFigure(ctx, figure);
}

void ScenePainter::LayoutAndDrawText(QImage& bitmap, stFigure& figure, const stScena& scene, EditorState& state,
                                     const PaintOptions& options) {
  if (bitmap.isNull()) return;
  if (bitmap.constBits() == image_) ForgetImage();
  QPainter p(&bitmap);
  Prepare(p);
  Canvas canvas(p, bitmap, cache_);
  PaintContext ctx{canvas, state, scene.BackgroundColor, options, false};
  korvan::LayoutAndDrawText(ctx, figure);
}

QStringList FigureNames(const stScena& scene) {
  QStringList names;
  names.reserve(static_cast<qsizetype>(scene.Figures.size()));
  for (const stFigure& f : scene.Figures) names.append(f.Name);
  return names;
}

bool ResizeSceneBitmap(QImage& bitmap, const EditorState& state) {
  const int w = std::clamp(state.ImageWidth, 1, std::max(state.MaxImageWidth, 1));
  const int h = std::clamp(state.ImageHeight, 1, std::max(state.MaxImageHeight, 1));
  if (bitmap.width() == w && bitmap.height() == h && bitmap.format() == QImage::Format_RGB32) return true;
  bitmap = QImage(w, h, QImage::Format_RGB32);
  if (!bitmap.isNull()) return true;
  bitmap = QImage(1, 1, QImage::Format_RGB32);
  return false;
}

void ClearSceneBitmap(QPainter& painter, QSize size, const stScena& scene, EditorState& state, const QRect& area) {
  // The scene's copy wins while there are figures, so undo and redo of a colour change show here.
  if (!scene.Figures.empty()) state.BackgroundColor = scene.BackgroundColor;
  painter.fillRect(area.isValid() ? area : QRect(QPoint(0, 0), size), ToQColor(state.BackgroundColor));
}

void DrawGrid(QPainter& painter, int width, int height, const EditorState& state, const QRect& visible,
              double lineWidth) {
  const int step = state.GridStep;
  if (step < 1 || width <= 0 || height <= 0) return;
  // One-pixel solid lines without their end points are exactly these thin fills.
  const QColor color = ToQColor(state.GridColor);
  if (!visible.isValid()) {
    for (pixel::Coord x = 0; x < width; x += step) painter.fillRect(QRect(static_cast<int>(x), 0, 1, height), color);
    for (pixel::Coord y = 0; y < height; y += step) painter.fillRect(QRect(0, static_cast<int>(y), width, 1), color);
    return;
  }
  const auto first = [step](int from) { return from <= 0 ? pixel::Coord(0) : (pixel::Coord(from) + step - 1) / step * step; };
  const pixel::Coord right = std::min<pixel::Coord>(width, pixel::Coord(visible.right()) + 1);
  const pixel::Coord bottom = std::min<pixel::Coord>(height, pixel::Coord(visible.bottom()) + 1);
  for (pixel::Coord x = first(visible.left()); x < right; x += step)
    painter.fillRect(QRectF(static_cast<double>(x), 0, lineWidth, height), color);
  for (pixel::Coord y = first(visible.top()); y < bottom; y += step)
    painter.fillRect(QRectF(0, static_cast<double>(y), width, lineWidth), color);
}

void DrawMagnifier(QPainter& painter, const QRect& target, const QImage& bitmap, int x, int y) {
  if (bitmap.isNull() || target.isEmpty()) return;
  const PixelRect s = MagnifierSourceRect(x, y, target.width(), target.height(), bitmap.width(), bitmap.height());
  const QRectF source(s.Left, s.Top, s.Right - s.Left, s.Bottom - s.Top);
  if (source.isEmpty()) return;
  painter.drawImage(QRectF(target), bitmap, source);
}

}  // namespace korvan
