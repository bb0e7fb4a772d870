// The one writer of files: what it refuses to write over, and what it keeps of the old file; and
// the reader's refusal of what is no regular file, without waiting on it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

namespace korvan {
namespace {

bool WriteText(const QString& path, const QByteArray& bytes, QString* reason = nullptr) {
  return WriteFileAtomically(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); }, reason);
}

QByteArray Read(const QString& path) {
  QFile f(path);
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
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  const QString link = dir.filePath(QStringLiteral("null-link"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));

  for (const QString& target : {QStringLiteral("/dev/null"), fifo, folder, socketPath, link}) {
    QString reason;
    EXPECT_FALSE(WriteText(target, "data", &reason)) << target.toStdString();
    EXPECT_EQ(reason, kNotARegularFileText) << target.toStdString();
  }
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
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.kvn")});  // no leftover
}

TEST(RegularFile, ReadingRefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString fifo = dir.filePath(QStringLiteral("pipe.kvn"));  // no writer: a blocking open would hang
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {fifo, dir.path(), QStringLiteral("/dev/zero")}) {
    IniDocument doc;
    doc.Parse("[Keep]\r\nk=1\r\n");
    QString reason;
    EXPECT_FALSE(doc.LoadFile(path, &reason)) << path.toStdString();
    EXPECT_EQ(reason, kNotARegularFileText) << path.toStdString();
    EXPECT_EQ(doc.Value(u"Keep", u"k"), QStringLiteral("1"));  // untouched
  }
  IniDocument missing;
  EXPECT_TRUE(missing.LoadFile(dir.filePath(QStringLiteral("нет.kvn"))));
}

}  // namespace
}  // namespace korvan
