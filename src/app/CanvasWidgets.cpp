#include "app/CanvasWidgets.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/KorvanForm.h"
#include "render/ScenePainter.h"

namespace korvan {

CanvasWidget::CanvasWidget(TKorvanForm1* form) : form_(form) {
  setObjectName(QStringLiteral("PaintBox1"));
  setMouseTracking(true);  // hover moves drive the status bar and the magnifier
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect r = event->rect() & QRect(0, 0, width(), height());
  if (!form_->ViewedCanvas()) {
    p.drawImage(r.topLeft(), form_->SceneImage(r), r);
    return;
  }
  // Scrolled or resized since: the part now visible is painted through the view.
  if (!form_->ViewCovers(r)) form_->PaintMovedView();
  p.drawImage(form_->ViewTopLeft(), form_->ViewImage());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = form_->CanvasToScene(event->position());
  form_->Image1MouseMove(event->modifiers(), p.x(), p.y());
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = form_->CanvasToScene(event->position());
  form_->Image1MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = form_->CanvasToScene(event->position());
  // A click is a left press and release over the canvas.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) form_->PaintBox1Click();
  form_->Image1MouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt delivers the second press of a double click as this event: the double click is handled
  // first, then the press.
  // The click's own point, not the last move's: after a wheel scroll no move came between.
  const QPoint p = form_->CanvasToScene(event->position());
  form_->MouseX = p.x();
  form_->MouseY = p.y();
  if (event->button() == Qt::LeftButton) form_->Image1DblClick(event->modifiers());
  mousePressEvent(event);
}

void CanvasWidget::contextMenuEvent(QContextMenuEvent* event) { form_->CanvasContextMenu(event->globalPos()); }

MagnifierWidget::MagnifierWidget(TKorvanForm1* form) : form_(form) {
  setObjectName(QStringLiteral("LupaPaintBox1"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MagnifierWidget::ShowAround(const QPoint& scenePoint) {
  point_ = scenePoint;
  shown_ = true;
  update();
}

void MagnifierWidget::Clear() {
  shown_ = false;
  update();
}

bool MagnifierWidget::Shown() const { return shown_; }

void MagnifierWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (shown_) korvan::DrawMagnifier(p, rect(), form_->SceneImage(), point_.x(), point_.y());
}

}  // namespace korvan
