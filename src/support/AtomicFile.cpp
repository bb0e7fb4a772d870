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

}  // namespace

bool WriteFileAtomically(const QString& path, const std::function<bool(QIODevice& file)>& write, QString* reason) {
  const QByteArray native = QFile::encodeName(path);
  struct stat old {};
  const bool existed = ::stat(native.constData(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) return Fail(reason, kNotARegularFileText);

  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Fail(reason, SystemErrorText(errno));
  // The new file gets the old one's permissions from QSaveFile; its owner and group are kept as
  // far as the user may give them (a shared folder's group stays the group).
  if (existed && file.handle() >= 0 && ::fchown(file.handle(), old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int groupKept = ::fchown(file.handle(), static_cast<uid_t>(-1), old.st_gid);
  }
  if (!write(file)) {
    const int error = errno;
    file.cancelWriting();
    return Fail(reason, SystemErrorText(error));
  }
  if (!file.commit()) return Fail(reason, SystemErrorText(errno));
  SyncFolder(path);
  return true;
}

}  // namespace korvan
