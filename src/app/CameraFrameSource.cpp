/*
 * Opens the first video input Qt lists and feeds it through a capture session into the video sink,
 * whose handler keeps only the newest frame; GrabFrame turns that frame into an image only when
 * asked. Camera errors that arrive after start are stored as a message and handed out once by the
 * next GrabFrame. Disconnect drops the camera and the kept frame.
 */
#include "app/CameraFrameSource.h"

#include <QMediaDevices>

namespace korvan {

CameraFrameSource::CameraFrameSource() {
  session_.setVideoSink(&sink_);
  connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
    // Frames that arrive after Disconnect has reset camera_ are dropped, so latest_ stays empty
    // while disconnected.
    if (camera_) latest_ = frame;
  });
}

CameraFrameSource::~CameraFrameSource() {
  Disconnect();
  session_.setVideoSink(nullptr);
}

bool CameraFrameSource::Connect(QString& error) {
  // Already connected: succeeds again and leaves error untouched.
  if (camera_) return true;
  const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
  if (inputs.isEmpty()) {
    error = QStringLiteral("Web-камера не найдена: в системе нет ни одного устройства видеозахвата.");
    return false;
  }
  // A failure or frame left over from an earlier camera must not be reported for this one.
  failure_.clear();
  latest_ = QVideoFrame();
  camera_ = std::make_unique<QCamera>(inputs.constFirst());
  // Qt's own text of the error is English: the user reads which camera failed, in Russian.
  const QString name = inputs.constFirst().description();
  connect(camera_.get(), &QCamera::errorOccurred, this, [this, name](QCamera::Error, const QString&) {
    failure_ = QStringLiteral("Web-камера «") + name + QStringLiteral("» сообщила об ошибке и не передаёт снимки.");
  });
  session_.setCamera(camera_.get());
  camera_->start();
  // Only an error raised at once by start() is caught here; later ones come through errorOccurred
  // and show up in the next GrabFrame.
  if (camera_->error() != QCamera::NoError) {
    error = QStringLiteral("Не удалось включить Web-камеру «") + name +
            QStringLiteral("»: она занята другой программой или недоступна.");
    // Tears the half-started camera down, so IsConnected reports false.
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
  // A pending failure is reported once and then cleared; a kept frame is still returned with it.
  if (!failure_.isEmpty()) {
    error = failure_;
    failure_.clear();
  }
  // Before the first frame arrives, a null image comes back.
  if (!latest_.isValid()) return {};
  return latest_.toImage();
}

}  // namespace korvan
