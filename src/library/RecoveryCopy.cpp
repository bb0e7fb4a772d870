/*
 * Maps a scheme path to its recovery copy, tells whether that copy outdates the scheme, and
 * deletes it. All three go through RecoveryCopyPath, so they agree on the file.
 */
#include "library/RecoveryCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvan {

QString RecoveryCopyPath(const QString& dataFolder, const QString& schemePath) {
  const QByteArray key = QFileInfo(schemePath).absoluteFilePath().toUtf8();
  // The SHA-1 hex of the absolute path gives a 40-character name. Relative and absolute spellings
  // of one scheme path therefore share a copy.
  const QString name = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
  return QDir(dataFolder).filePath(QStringLiteral("recovery/") + name + QStringLiteral(".kvn"));
}

bool RecoveryCopyNewer(const QString& dataFolder, const QString& schemePath) {
  const QFileInfo copy(RecoveryCopyPath(dataFolder, schemePath));
  if (!copy.isFile()) return false;
  const QFileInfo scheme(schemePath);
  // Equal modification times favour the copy.
  return !scheme.exists() || copy.lastModified() >= scheme.lastModified();
}

void RemoveRecoveryCopy(const QString& dataFolder, const QString& schemePath) {
  QFile::remove(RecoveryCopyPath(dataFolder, schemePath));
}

}  // namespace korvan
