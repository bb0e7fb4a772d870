/*
 * Pure zoom helpers with no shared state: stepping through kZoomSteps with one tolerance so fitted
 * zooms move to a neighbouring step, fitting and sizing the canvas, mapping widget points to scene
 * pixels, and anchored scrolling.
 */
#include "render/ViewZoom.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace korvan {

namespace {
// Fitted zooms land between steps; so close to a step they count as on it.
constexpr double kSameZoom = 1e-6;
}  // namespace

double NextZoomStep(double zoom) {
  // Steps ascend, so the first beyond the tolerance is next: 1.0000001 goes to 1.5, not 1.
  for (const double step : kZoomSteps)
    if (step > zoom + kSameZoom) return step;
  return kMaxZoom;
}

double PreviousZoomStep(double zoom) {
  for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
    if (*it < zoom - kSameZoom) return *it;
  return kMinZoom;
}

double FitZoom(QSize image, QSize viewport) {
  if (image.isEmpty() || viewport.isEmpty()) return 1;
  const double fit = std::min(static_cast<double>(viewport.width()) / image.width(),
                              static_cast<double>(viewport.height()) / image.height());
  return std::clamp(fit, kMinZoom, kMaxZoom);
}

QSize CanvasSizeAt(QSize image, double zoom) {
  // The tolerance keeps float error from adding a pixel: 100 × 1.5 gives 150, and 150.0000001
  // still gives 150.
  return QSize(static_cast<int>(std::ceil(image.width() * zoom - kSameZoom)),
               static_cast<int>(std::ceil(image.height() * zoom - kSameZoom)));
}

QPoint WidgetToScene(QPointF widget, double zoom) {
  return QPoint(static_cast<int>(std::floor(widget.x() / zoom)), static_cast<int>(std::floor(widget.y() / zoom)));
}

QPointF ScrollKeepingAnchor(QPointF scroll, QPointF anchor, double oldZoom, double newZoom) {
  // The anchored scene point sits at (scroll + anchor) / oldZoom; scroll 100, anchor 50, zoom 1 →
  // 2 gives 250.
  return (scroll + anchor) * (newZoom / oldZoom) - anchor;
}

QString ZoomText(double zoom) { return QString::number(std::lround(zoom * 100)) + QStringLiteral(" %"); }

}  // namespace korvan
