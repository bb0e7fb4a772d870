#include "support/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/SystemErrors.h"

namespace korvan {
namespace {

bool Fail(QString* reason, const QString& why) {
  if (reason) *reason = why;
  return false;
}

// The rename is only durable once the folder's entry is on the disk too.
void SyncFolder(const QString& path) {
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot sync a folder; the file itself is synced already.
  [[maybe_unused]] const int synced = ::fsync(fd);
  ::close(fd);
}

// What the writers write into: every write reaches the file whole or fails, and the first
// failure is kept. A short write (a full disk, a size limit) is no error to the file device, and
// writers that ignore what a write returns would otherwise have a truncated file committed.
class WholeWrites final : public QIODevice {
 public:
  explicit WholeWrites(QFileDevice& file) : file_(file) { open(QIODevice::WriteOnly); }
  bool isSequential() const override { return true; }
  bool Failed() const { return failed_; }
  // errno of the failed write, 0 when the system gave none.
  int Error() const { return error_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 len) override {
    if (failed_) return -1;
    for (qint64 done = 0; done < len;) {
      errno = 0;
      const qint64 n = file_.write(data + done, len - done);
      if (n <= 0) {
        failed_ = true;
        error_ = errno;
        return -1;
      }
      done += n;
    }
    return len;
  }

 private:
  QFileDevice& file_;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace

bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice& file)>& write, QString* reason) {
  const QByteArray native = QFile::encodeName(path);
  struct stat old {};
  const bool existed = ::stat(native.constData(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) return Fail(reason, kNotARegularFileText);

  QSaveFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) return Fail(reason, FileErrorText(errno, file.error()));
  // The new file gets the old one's permissions from QSaveFile; its owner and group are kept as
  // far as the user may give them (a shared folder's group stays the group).
  if (existed && file.handle() >= 0 && ::fchown(file.handle(), old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int groupKept = ::fchown(file.handle(), static_cast<uid_t>(-1), old.st_gid);
  }
  WholeWrites device(file);
  errno = 0;
  const bool written = write(device);
  int error = device.Failed() ? device.Error() : errno;
  // The last buffered bytes reach the disk here: the commit of this Qt would miss their failure.
  bool flushed = true;
  if (written && !device.Failed()) {
    errno = 0;
    flushed = file.flush();
    error = errno;
  }
  if (!written || device.Failed() || !flushed) {
    const QFileDevice::FileError kind = file.error();
    file.cancelWriting();
    // A writer that failed on its own (an image it could not encode) leaves neither behind.
    if (error == 0 && kind == QFileDevice::NoError) return Fail(reason, kWriterFailedText);
    return Fail(reason, FileErrorText(error, kind));
  }
  errno = 0;
  if (!file.commit()) return Fail(reason, FileErrorText(errno, file.error()));
  SyncFolder(path);
  return true;
}

}  // namespace korvan
