#include "support/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/AtomicFile.h"
#include "support/SystemErrors.h"

namespace korvan {

ReadOpen OpenRegularFile(const QString& path, QFile& file, QString* reason) {
  const auto refuse = [reason](const QString& why) {
    if (reason) *reason = why;
    return ReadOpen::Refused;
  };
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadOpen::Missing;  // under a file nothing can exist
    return refuse(SystemErrorText(errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(kNotARegularFileText);
  }
  // Reads of a regular file never block anyway; the flag only mattered for the open.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return refuse(SystemErrorText(EIO));
  }
  return ReadOpen::Opened;
}

}  // namespace korvan
