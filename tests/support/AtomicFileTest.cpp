// The one writer of files: what it refuses to write over, and what it keeps of the old file; and
// the reader's refusal of what is no regular file, without waiting on it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/QtPrinters.h"
#include "support/AtomicFile.h"
#include "support/IniDocument.h"
#include "support/SystemErrors.h"

namespace korvan {
namespace {

// The writer reports success only if every byte is written, so a short write makes the atomic
// write fail.
bool WriteText(const QString& path, const QByteArray& bytes, QString* reason = nullptr) {
  return WriteFileAtomically(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); }, reason);
}

QByteArray Read(const QString& path) {
  QFile f(path);
  // A file that cannot be opened reads as empty, the same as an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AtomicFile, TargetsThatAreNoRegularFileAreRefusedAndLeftAsTheyAre) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString fifo = dir.filePath(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString folder = dir.filePath(QStringLiteral("folder.kvn"));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.kvn")));
  const QString socketPath = dir.filePath(QStringLiteral("sock"));
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray socketName = QFile::encodeName(socketPath);
  ASSERT_LT(static_cast<size_t>(socketName.size()), sizeof(address.sun_path));
  std::memcpy(address.sun_path, socketName.constData(), static_cast<size_t>(socketName.size()));
  // Binding creates the socket's file at the path, which makes it one of the targets.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  const QString link = dir.filePath(QStringLiteral("null-link"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));

  // The five targets are a character device, a fifo, a directory, a socket and a symbolic link to
  // the device; each must fail with the same reason.
  for (const QString& target : {QStringLiteral("/dev/null"), fifo, folder, socketPath, link}) {
    QString reason;
    EXPECT_FALSE(WriteText(target, "data", &reason)) << target.toStdString();
    EXPECT_EQ(reason, kNotARegularFileText) << target.toStdString();
  }
  // Afterwards each target must still be what it was: none has been replaced by a regular file,
  // and the link is still a link.
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  ::close(sock);
}

TEST(AtomicFile, ANewVersionKeepsThePermissionsOfTheOld) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("схема.kvn"));
  ASSERT_TRUE(WriteText(path, "old"));
  const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::WriteGroup;
  ASSERT_TRUE(QFile::setPermissions(path, shared));
  ASSERT_TRUE(WriteText(path, "new"));
  EXPECT_EQ(Read(path), QByteArray("new"));
  // The ReadUser, WriteUser and ExeUser flags describe the user running the test rather than the
  // file's mode, so they are masked out before comparing.
  EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
            shared);
}

TEST(AtomicFile, AWriteThatFailsLeavesTheOldFileAndSaysWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("a.kvn"));
  ASSERT_TRUE(WriteText(path, "old"));
  QString reason;
  // A write that meets a full disk, as the system reports it.
  EXPECT_FALSE(WriteFileAtomically(
      path,
      [](QIODevice&) {
        errno = ENOSPC;
        return false;
      },
      &reason));
  EXPECT_EQ(reason, QStringLiteral("Нет места на диске"));
  EXPECT_EQ(Read(path), QByteArray("old"));
  // The directory listing must hold only the target, so any temporary file from the failed attempt
  // has been removed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.kvn")});  // no leftover
}

TEST(AtomicFile, AWriterThatFailsOnItsOwnIsToldSo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("a.png"));
  QString reason;
  // No system error and no failed write: the reason must not be some earlier call's errno.
  errno = ENOENT;
  EXPECT_FALSE(WriteFileAtomically(path, [](QIODevice&) { return false; }, &reason));
  EXPECT_EQ(reason, kWriterFailedText);
  // The target did not exist before, and a failed write must not create it.
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(SystemErrors, EveryReasonIsRussian) {
  const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  // Every error number from 1 to 199 must give a non-empty text with no Latin letters.
  for (int error = 1; error < 200; ++error) {
    const QString text = SystemErrorText(error);
    EXPECT_FALSE(text.isEmpty()) << error;
    EXPECT_FALSE(text.contains(latin)) << error << " " << text.toStdString();
  }
  EXPECT_EQ(SystemErrorText(ENOSPC), QStringLiteral("Нет места на диске"));
  EXPECT_EQ(SystemErrorText(EACCES), QStringLiteral("Нет доступа"));
  for (int kind = QFileDevice::ReadError; kind <= QFileDevice::CopyError; ++kind) {
    const QString text = FileErrorText(static_cast<QFileDevice::FileError>(kind));
    EXPECT_FALSE(text.isEmpty()) << kind;
    EXPECT_FALSE(text.contains(latin)) << kind << " " << text.toStdString();
  }
  // The system's reason, when known, wins over Qt's kind of failure; without either the failure
  // is still told.
  EXPECT_EQ(FileErrorText(ENOSPC, QFileDevice::WriteError), QStringLiteral("Нет места на диске"));
  // With errno 0 the text falls back to Qt's kind of failure.
  EXPECT_EQ(FileErrorText(0, QFileDevice::WriteError), QStringLiteral("Ошибка записи"));
  EXPECT_FALSE(FileErrorText(0, QFileDevice::NoError).isEmpty());
}

TEST(RegularFile, ReadingRefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A reader without a writer would block on a normal open of the fifo, so it must be refused
  // before that.
  const QString fifo = dir.filePath(QStringLiteral("pipe.kvn"));  // no writer: a blocking open would hang
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // The other paths are a directory and /dev/zero; each must be refused with the same reason.
  for (const QString& path : {fifo, dir.path(), QStringLiteral("/dev/zero")}) {
    IniDocument doc;
    doc.Parse("[Keep]\r\nk=1\r\n");
    QString reason;
    EXPECT_FALSE(doc.LoadFile(path, &reason)) << path.toStdString();
    EXPECT_EQ(reason, kNotARegularFileText) << path.toStdString();
    // A refused load must leave the document's earlier content as it was.
    EXPECT_EQ(doc.Value(u"Keep", u"k"), QStringLiteral("1"));  // untouched
  }
  IniDocument missing;
  // A file that does not exist loads successfully, so it is not treated as an error.
  EXPECT_TRUE(missing.LoadFile(dir.filePath(QStringLiteral("нет.kvn"))));
}

}  // namespace
}  // namespace korvan
