#pragma once
// "Web-камера": the live picture of a camera, a frame every 50 ms, frozen and resumed by the
// button, and handed to the scheme with "Добавить в схему". The camera is disconnected whenever
// the dialog closes.

#include <QDialog>
#include <QImage>

#include <memory>

#include "figures/FrameSource.h"

class QLabel;
class QPushButton;
class QTimer;

namespace korvan {

class TPhotoDialog1 : public QDialog {
  Q_OBJECT

 public:
  // The size of the picture kept: every frame is stretched onto a bitmap of this size.
  static constexpr int kImageWidth = 640;
  static constexpr int kImageHeight = 487;

  explicit TPhotoDialog1(std::unique_ptr<FrameSource> source, QWidget* parent = nullptr);
  ~TPhotoDialog1() override;

  // Connects on the first showing; later activations leave a frozen frame alone.
  void FormActivate();
  void Timer1Timer();
  void PhotoSpeedButton1Click();

  void Connect();
  void GrabFrame();
  void Disconnect();

  // Live: frames are being taken; false while a frame is frozen.
  bool Live() const { return live_; }
  // At least one frame has been shown, so there is something to add to the scheme.
  bool HasFrame() const { return hasFrame_; }
  // The bitmap of the image control, the picture "Добавить в схему" hands over.
  const QImage& Picture() const { return image_; }
  FrameSource& Source() { return *source_; }

  QTimer* Timer1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 public:
  void done(int result) override;

 private:
  void ShowError(const QString& text, const QString& reason);

  std::unique_ptr<FrameSource> source_;
  QImage image_;
  bool live_ = true;
  bool hasFrame_ = false;
  bool activated_ = false;
  QLabel* Image1 = nullptr;
  QPushButton* PhotoSpeedButton1 = nullptr;
  QPushButton* OkButton1 = nullptr;
  QPushButton* CancelButton1 = nullptr;
};

}  // namespace korvan
