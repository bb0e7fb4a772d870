#pragma once
// Frames of the system's first camera through Qt Multimedia. The newest frame a video sink
// received is kept and converted only when the dialog asks for it.

#include <QCamera>
#include <QMediaCaptureSession>
#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

#include "figures/FrameSource.h"

namespace korvan {

class CameraFrameSource final : public QObject, public FrameSource {
  Q_OBJECT

 public:
  CameraFrameSource();
  ~CameraFrameSource() override;

  bool Connect(QString& error) override;
  void Disconnect() override;
  bool IsConnected() const override { return camera_ != nullptr; }
  QImage GrabFrame(QString& error) override;

 private:
  // Declared so that the session goes before the sink it feeds and the camera before both.
  QVideoSink sink_;
  QMediaCaptureSession session_;
  std::unique_ptr<QCamera> camera_;
  QVideoFrame latest_;
  QString failure_;
};

}  // namespace korvan
