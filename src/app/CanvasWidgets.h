#pragma once
// The canvas and the magnifier: thin widgets that show the window's scene bitmap.

#include <QRect>
#include <QWidget>

namespace korvan {

class TKorvanForm1;

// PaintBox1: shows the scene (its image at 1:1, or the window's view of it when zoomed) and reports
// the mouse to the window in scene pixels.
class CanvasWidget : public QWidget {
  Q_OBJECT

 public:
  explicit CanvasWidget(TKorvanForm1* form);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  TKorvanForm1* form_;
};

// LupaPaintBox1: the region of SceneBitmap round the last mouse point, stretched over the widget.
class MagnifierWidget : public QWidget {
  Q_OBJECT

 public:
  explicit MagnifierWidget(TKorvanForm1* form);
  void ShowAround(const QPoint& scenePoint);
  // Empty until the mouse next moves over the canvas.
  void Clear();
  bool Shown() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TKorvanForm1* form_;
  QPoint point_;
  bool shown_ = false;
};

}  // namespace korvan
