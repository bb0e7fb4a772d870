#pragma once
// The zoom of the canvas: its steps, the zoom that fits the image, and the one mapping between the
// canvas widget's coordinates and scene pixels.

#include <QPoint>
#include <QPointF>
#include <QSize>

#include <array>

namespace korvan {

inline constexpr std::array<double, 8> kZoomSteps = {0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4};
inline constexpr double kMinZoom = kZoomSteps.front();
inline constexpr double kMaxZoom = kZoomSteps.back();

// The next step above (below) zoom, or the last (first) step when there is none; a zoom between
// steps (a fitted one) goes to the neighbouring step in that direction.
double NextZoomStep(double zoom);
double PreviousZoomStep(double zoom);

// The largest zoom, within kMinZoom .. kMaxZoom, at which the whole image fits the viewport.
double FitZoom(QSize image, QSize viewport);

// The widget size of the canvas showing an image of the given size at zoom: every scene pixel
// whole, rounded up.
QSize CanvasSizeAt(QSize image, double zoom);

// The scene pixel under a widget point of the canvas at zoom (the widget point's pixel at 1:1).
QPoint WidgetToScene(QPointF widget, double zoom);

// The scroll position that keeps the scene point under anchor (a point of the viewport) in place
// when the zoom changes from oldZoom to newZoom; scroll is the widget point at the viewport's
// top-left corner.
QPointF ScrollKeepingAnchor(QPointF scroll, QPointF anchor, double oldZoom, double newZoom);

// "100 %", "25 %": the zoom as the status bar shows it.
QString ZoomText(double zoom);

}  // namespace korvan
