// The window's side of painting: the scene image shown on the canvas, the figure list, the
// magnifier, and the image leaving the program as a file or on the clipboard.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QStatusBar>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QImageWriter>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "app/CanvasWidgets.h"
#include "app/KorvanForm.h"
#include "render/ImageExport.h"
#include "render/ViewZoom.h"
#include "support/Prompter.h"

namespace korvan {

void TKorvanForm1::RedrawScene(int refreshMeasures, const std::vector<int>* touched, const ListReshape* reshape) {
  ++redrawCount_;
  PaintState.CaretShown = CaretBlinkOn();
  const QSize canvas = CanvasSizeAt(SceneBitmap.size(), zoom_);
  if (PaintBox1->size() != canvas) PaintBox1->setFixedSize(canvas);
  if (ViewedCanvas()) {
    // Only what can be seen is painted; the 1:1 image waits until something reads it.
    const QRect changed = PaintView(touched, reshape);
    // The 1:1 image catches up by the figures named since, which a change of places would confuse.
    if (touched != nullptr && reshape == nullptr && (!sceneImageStale_ || staleFigures_)) {
      if (!staleFigures_) staleFigures_.emplace();
      staleFigures_->insert(staleFigures_->end(), touched->begin(), touched->end());
      // A long drag names the same few figures over and over.
      if (staleFigures_->size() > 2 * doc_.Figures().size() + 256) {
        std::sort(staleFigures_->begin(), staleFigures_->end());
        staleFigures_->erase(std::unique(staleFigures_->begin(), staleFigures_->end()), staleFigures_->end());
      }
    } else {
      staleFigures_.reset();
    }
    sceneImageStale_ = true;
    if (!changed.isEmpty()) PaintBox1->update(changed);
    if (figureListPending_) QTimer::singleShot(0, this, &TKorvanForm1::CompleteAfterFirstFrame);
  } else if (touched != nullptr && !sceneImageStale_) {
    // An edit that named its figures: the painter repaints what they covered and cover.
    QRect area;
    doc_.UpdateLayout([&](stScena& scene, EditorState& state) {
      painter_.RedrawChanged(SceneBitmap, scene, state, PaintState, *touched, &area, reshape);
    });
    if (!area.isEmpty()) PaintBox1->update(area);
  } else if (shownPartFirst_) {
    // The paint event paints what it shows (SceneImage).
    sceneImageStale_ = true;
    staleFigures_.reset();
    PaintBox1->update();
  } else {
    doc_.UpdateLayout(
        [this](stScena& scene, EditorState& state) { painter_.RedrawScene(SceneBitmap, scene, state, PaintState); });
    sceneImageStale_ = false;
    staleFigures_.reset();
    PaintBox1->update();
  }
  // The panel edits the first selected figure, so it shows that one.
  if (refreshMeasures != 0)
    if (const int s = FindSelected(); s >= 0) ShowFigureMeasures(doc_.Figures()[static_cast<std::size_t>(s)]);
  if (!figureListPending_) RefreshFigureList(touched, reshape);
}

void TKorvanForm1::CompleteAfterFirstFrame() {
  if (destroyed_) return;
  shownPartFirst_ = false;
  if (sceneImageStale_ && !ViewedCanvas()) {
    SceneImage();
    PaintBox1->update();
  }
  if (figureListPending_) {
    figureListPending_ = false;
    RefreshFigureList(nullptr);
  }
}

void TKorvanForm1::RefreshFigureList(const std::vector<int>* touched, const ListReshape* reshape) {
  // Refilling a long list on every drag step costs more than comparing it, and comparing it more
  // than comparing the figures a change named. The list shows the selected figure (the first one of
  // several), nothing when none is.
  const std::vector<stFigure>& figures = doc_.Figures();
  const int count = static_cast<int>(figures.size());
  if (reshape != nullptr && touched != nullptr &&
      FigureComboBox1->count() - static_cast<int>(reshape->Removed.size()) +
              static_cast<int>(reshape->Inserted.size()) + reshape->Appended ==
          count) {
    // Figures removed, put among the others and appended: so are their names.
    for (auto r = reshape->Removed.rbegin(); r != reshape->Removed.rend(); ++r) FigureComboBox1->removeItem(*r);
    for (int i : reshape->Inserted) FigureComboBox1->insertItem(i, figures[static_cast<std::size_t>(i)].Name);
    for (int i = count - reshape->Appended; i < count; ++i) FigureComboBox1->addItem(figures[static_cast<std::size_t>(i)].Name);
  }
  bool same = FigureComboBox1->count() == count;
  if (same && touched != nullptr) {
    for (int i : *touched)
      if (i >= 0 && i < count && FigureComboBox1->itemText(i) != figures[static_cast<std::size_t>(i)].Name) {
        FigureComboBox1->setItemText(i, figures[static_cast<std::size_t>(i)].Name);
      }
  } else {
    const QStringList names = FigureNames(doc_.Scene());
    for (int i = 0; same && i < count; ++i) same = FigureComboBox1->itemText(i) == names[i];
    if (!same) {
      FigureComboBox1->clear();
      FigureComboBox1->addItems(names);
    }
  }
  const int selected = FindSelected();
  FigureComboBox1->setCurrentIndex(selected < count ? selected : -1);
}

const QImage& TKorvanForm1::SceneImage(const QRect& needed) {
  if (sceneImageStale_ && shownPartFirst_ && needed.isValid() && !ViewedCanvas()) {
    // The walk still records every figure and writes back what hit-testing reads; only the pixels
    // wait.
    shownPartFirst_ = false;
    doc_.UpdateLayout([&](stScena& scene, EditorState& state) {
      painter_.RedrawScene(SceneBitmap, scene, state, PaintState, needed);
    });
    QTimer::singleShot(0, this, &TKorvanForm1::CompleteAfterFirstFrame);
    return SceneBitmap;
  }
  if (sceneImageStale_) {
    doc_.UpdateLayout([this](stScena& scene, EditorState& state) {
      if (staleFigures_)
        painter_.RedrawChanged(SceneBitmap, scene, state, PaintState, *staleFigures_);
      else
        painter_.RedrawScene(SceneBitmap, scene, state, PaintState);
    });
    sceneImageStale_ = false;
    staleFigures_.reset();
  }
  return SceneBitmap;
}

QPoint TKorvanForm1::CanvasToScene(const QPointF& widgetPos) const { return WidgetToScene(widgetPos, zoom_); }

bool TKorvanForm1::ViewedCanvas() const { return zoom_ != 1 || PaintBox1->devicePixelRatioF() != 1; }

QRect TKorvanForm1::VisibleCanvasRect() const {
  return QRect(-PaintBox1->pos(), ScrollBox1->viewport()->size()) & PaintBox1->rect();
}

QRect TKorvanForm1::PaintView(const std::vector<int>* touched, const ListReshape* reshape) {
  QRect visible = VisibleCanvasRect();
  // Hidden or not laid out yet: one pixel still walks the scene for what it writes back.
  if (visible.isEmpty()) visible = QRect(0, 0, 1, 1);
  const qreal dpr = PaintBox1->devicePixelRatioF();
  const QSize size(static_cast<int>(std::ceil(visible.width() * dpr)), static_cast<int>(std::ceil(visible.height() * dpr)));
  if (viewImage_.size() != size) viewImage_ = QImage(size, QImage::Format_RGB32);
  if (viewImage_.isNull()) {
    viewArea_ = QRect();
    viewCurrent_ = false;
    return visible;
  }
  // Painted in device pixels (a painter on an image of another ratio would scale once more), then
  // shown at the screen's ratio.
  viewImage_.setDevicePixelRatio(1);
  const SceneView view{zoom_ * dpr, QPointF(visible.topLeft()) / zoom_};
  // The painter knows whether the image still shows this view of the scene as it was last painted.
  QRect repainted = viewImage_.rect();
  doc_.UpdateLayout([&](stScena& scene, EditorState& state) {
    if (touched != nullptr)
      viewPainter_.RedrawViewChanged(viewImage_, view, SceneBitmap.size(), scene, state, PaintState, *touched,
                                     &repainted, reshape);
    else
      viewPainter_.RedrawView(viewImage_, view, SceneBitmap.size(), scene, state, PaintState);
  });
  viewImage_.setDevicePixelRatio(dpr);
  viewArea_ = visible;
  viewCurrent_ = true;
  if (repainted.isEmpty()) return {};
  return QRectF(QPointF(repainted.topLeft()) / dpr, QSizeF(repainted.size()) / dpr)
      .toAlignedRect()
      .translated(visible.topLeft())
      .intersected(visible);
}

const std::vector<int>* TKorvanForm1::ViewMoveChanges() const {
  static const std::vector<int> kNothingChanged;
  return viewCurrent_ ? &kNothingChanged : nullptr;
}

void TKorvanForm1::PaintMovedView() { PaintView(ViewMoveChanges()); }

bool TKorvanForm1::ViewCovers(const QRect& rect) const {
  return !viewArea_.isEmpty() && viewArea_.contains(rect) &&
         viewImage_.devicePixelRatio() == PaintBox1->devicePixelRatioF();
}

void TKorvanForm1::SetZoom(double zoom, std::optional<QPointF> anchor) {
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  if (zoom != zoom_) {
    const QPointF at = anchor.value_or(QPointF(ScrollBox1->viewport()->width() / 2.0, ScrollBox1->viewport()->height() / 2.0));
    const QPointF scroll(ScrollBox1->horizontalScrollBar()->value(), ScrollBox1->verticalScrollBar()->value());
    const QPointF next = ScrollKeepingAnchor(scroll, at, zoom_, zoom);
    zoom_ = zoom;
    viewArea_ = QRect();
    PaintBox1->setFixedSize(CanvasSizeAt(SceneBitmap.size(), zoom_));
    ScrollBox1->horizontalScrollBar()->setValue(static_cast<int>(std::lround(next.x())));
    ScrollBox1->verticalScrollBar()->setValue(static_cast<int>(std::lround(next.y())));
    RedrawScene(0, ViewMoveChanges());
  }
  ZoomLabel1->setText(ZoomText(zoom_));
  Act("ZoomInItem1")->setEnabled(zoom_ < kMaxZoom);
  Act("ZoomOutItem1")->setEnabled(zoom_ > kMinZoom);
}

void TKorvanForm1::ZoomInItem1Click() { SetZoom(NextZoomStep(zoom_)); }
void TKorvanForm1::ZoomOutItem1Click() { SetZoom(PreviousZoomStep(zoom_)); }
void TKorvanForm1::ZoomResetItem1Click() { SetZoom(1); }

void TKorvanForm1::ZoomFitItem1Click() {
  SetZoom(FitZoom(SceneBitmap.size(), ScrollBox1->viewport()->size()), QPointF(0, 0));
  ScrollBox1->horizontalScrollBar()->setValue(0);
  ScrollBox1->verticalScrollBar()->setValue(0);
}

bool TKorvanForm1::CanvasViewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      const QPoint turn = wheel->angleDelta();
      if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
        // One step per notch; a touchpad's small turns add up to one.
        wheelZoomRest_ += turn.y() != 0 ? turn.y() : turn.x();
        const QPointF at = ScrollBox1->viewport()->mapFromGlobal(wheel->globalPosition());
        while (std::abs(wheelZoomRest_) >= 120) {
          const bool in = wheelZoomRest_ > 0;
          wheelZoomRest_ += in ? -120 : 120;
          SetZoom(in ? NextZoomStep(zoom_) : PreviousZoomStep(zoom_), at);
        }
        return true;
      }
      if (wheel->modifiers().testFlag(Qt::ShiftModifier)) {
        QScrollBar* bar = ScrollBox1->horizontalScrollBar();
        const int by = turn.y() != 0 ? turn.y() : turn.x();
        bar->setValue(bar->value() - by * bar->singleStep() * QApplication::wheelScrollLines() / 120);
        return true;
      }
      return false;  // the scroll area scrolls vertically
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::MiddleButton) return false;
      panning_ = true;
      panStart_ = mouse->globalPosition().toPoint();
      panScroll_ = QPoint(ScrollBox1->horizontalScrollBar()->value(), ScrollBox1->verticalScrollBar()->value());
      PaintBox1->setCursor(Qt::ClosedHandCursor);
      return true;
    }
    case QEvent::MouseMove: {
      if (!panning_) return false;
      const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - panStart_;
      ScrollBox1->horizontalScrollBar()->setValue(panScroll_.x() - moved.x());
      ScrollBox1->verticalScrollBar()->setValue(panScroll_.y() - moved.y());
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (!panning_ || static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton) return false;
      panning_ = false;
      SetToolCursor();
      return true;
    }
    default: return false;
  }
}

void TKorvanForm1::ResizeSceneBitmap() {
  if (!korvan::ResizeSceneBitmap(SceneBitmap, doc_.State()))
    CurrentPrompter().Warn(doc_.State().Title, QStringLiteral("Не хватает оперативной памяти!"));
}

void TKorvanForm1::DrawMagnifier(int x, int y) { LupaPaintBox1->ShowAround(QPoint(x, y)); }

void TKorvanForm1::SaveAsBitmapItem1Click() {
  QString filter;
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Сохранить как рисунок"), doc_.State().ShemaFolder,
      QStringLiteral("Рисунок (*.bmp);;Рисунок PNG (*.png);;Рисунок JPEG (*.jpg)"), &filter);
  if (path.isEmpty()) return;
  SaveSceneImageTo(path, filter.contains(QStringLiteral("png"))   ? QStringLiteral("png")
                         : filter.contains(QStringLiteral("jpg")) ? QStringLiteral("jpg")
                                                                  : QStringLiteral("bmp"));
}

bool TKorvanForm1::SaveSceneImageTo(QString path, const QString& defaultSuffix) {
  // The extension typed decides the format; a name without one of ours gets the filter's.
  if (!ImageFormatForPath(path)) path += QLatin1Char('.') + defaultSuffix;
  const ImageFileFormat format = ImageFormatForPath(path).value_or(ImageFileFormat::Bmp);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  const bool saved = SaveSceneImage(ExportSceneImage(painter_, doc_.Scene(), doc_.State()), path, format, &error);
  QGuiApplication::restoreOverrideCursor();
  if (!saved)
    CurrentPrompter().Warn(doc_.State().Title, error);
  else
    statusBar()->showMessage(QStringLiteral("Рисунок сохранён в ") + QDir::toNativeSeparators(path), kStatusMessageMs);
  return saved;
}

void TKorvanForm1::CopyToClipboardItem1Click() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  QGuiApplication::clipboard()->setImage(ClipboardImage(ExportSceneImage(painter_, doc_.Scene(), doc_.State())));
  QGuiApplication::restoreOverrideCursor();
  statusBar()->showMessage(QStringLiteral("Скопировано"), kStatusMessageMs);
}

}  // namespace korvan
