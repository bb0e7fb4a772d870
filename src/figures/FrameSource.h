#pragma once
// Where the camera dialog takes its frames from: the first camera of the system in the running
// editor, a scripted source in tests.

#include <QImage>
#include <QString>

namespace korvan {

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Starts the device; false with a Russian reason when there is none or it cannot be started.
  virtual bool Connect(QString& error) = 0;
  // Stops the device; harmless when it is not connected.
  virtual void Disconnect() = 0;
  virtual bool IsConnected() const = 0;
  // The newest frame the device delivered since it was connected, null while none has arrived.
  // error is set when the device failed since the last call.
  virtual QImage GrabFrame(QString& error) = 0;
};

}  // namespace korvan
