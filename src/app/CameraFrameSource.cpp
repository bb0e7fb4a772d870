#include "app/CameraFrameSource.h"

#include <QMediaDevices>

namespace korvan {

CameraFrameSource::CameraFrameSource() {
  session_.setVideoSink(&sink_);
  connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
    if (camera_) latest_ = frame;
  });
}

CameraFrameSource::~CameraFrameSource() {
  Disconnect();
  session_.setVideoSink(nullptr);
}

bool CameraFrameSource::Connect(QString& error) {
  if (camera_) return true;
  const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
  if (inputs.isEmpty()) {
    error = QStringLiteral("Web-камера не найдена: в системе нет ни одного устройства видеозахвата.");
    return false;
  }
  failure_.clear();
  latest_ = QVideoFrame();
  camera_ = std::make_unique<QCamera>(inputs.constFirst());
  connect(camera_.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
    failure_ = text.isEmpty() ? QStringLiteral("Камера сообщила об ошибке.") : text;
  });
  session_.setCamera(camera_.get());
  camera_->start();
  if (camera_->error() != QCamera::NoError) {
    error = camera_->errorString().isEmpty() ? inputs.constFirst().description() : camera_->errorString();
    Disconnect();
    return false;
  }
  return true;
}

void CameraFrameSource::Disconnect() {
  if (!camera_) return;
  camera_->stop();
  session_.setCamera(nullptr);
  camera_.reset();
  latest_ = QVideoFrame();
}

QImage CameraFrameSource::GrabFrame(QString& error) {
  if (!failure_.isEmpty()) {
    error = failure_;
    failure_.clear();
  }
  if (!latest_.isValid()) return {};
  return latest_.toImage();
}

}  // namespace korvan
