#pragma once
// "Просмотр картинки": a picture at its own size. A click on it or Esc closes the viewer; its
// context menu saves the picture as a BMP file.

#include <QDialog>
#include <QImage>

class QAction;
class QLabel;
class QScrollArea;

namespace korvan {

class TViewPictiureDialog1 : public QDialog {
  Q_OBJECT

 public:
  explicit TViewPictiureDialog1(QWidget* parent = nullptr);

  // The client area takes the picture's size exactly, 0 x 0 for an empty picture; a picture larger
  // than the screen is shown at its own size in a viewer as large as the screen, with scroll bars.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

  // "Сохранить как...": asks for a file and writes the picture there as BMP.
  void SavePictureItem1Click();
  void Image1Click();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QImage picture_;
  QScrollArea* Scroll1 = nullptr;
  QLabel* Image1 = nullptr;
  QAction* SavePictureItem1 = nullptr;
};

}  // namespace korvan
