/*
 * Lists a folder's scheme files in case-folded order, turns them into list items by dropping the
 * four-character extension, and maps items back to paths. New scheme names are judged by their
 * characters and length, by clashes with existing files, and by lookup among the items.
 * SchemeListItems and SchemePathForItem both go through ListSchemeFiles and ItemOf, so an item
 * finds its file even when the extension's letter case differs.
 */
#include "library/SchemeLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "support/Cp1251.h"
#include "support/ZDirFile.h"
#include "support/ZString.h"

namespace korvan {
namespace {

// Most file systems hold names of 255 bytes.
constexpr qsizetype kMaxFileNameBytes = 255;

QString ItemOf(const QString& path) {
  // The extension is four characters whatever its case; a shorter name leaves nothing.
  const QString name = QFileInfo(path).fileName();
  // For example, "a.kvn" gives "a", while ".kvn" and shorter names give "".
  return name.size() > 4 ? name.chopped(4) : QString();
}

// Only spaces: a trailing control character is refused with the others, not dropped unseen.
bool IsBlank(QChar c) { return c == QLatin1Char(' '); }

}  // namespace

QStringList ListSchemeFiles(const QString& folder, const QString& ext) {
  QStringList files;
  ZDirFile().ListFiles(folder, QStringLiteral("*") + ext, files);
  // Sorts by Windows-1251 lower case, with the exact text breaking ties, so "B.kvn" always
  // precedes "b.kvn".
  std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
    const QString la = cp1251::ToLower(a), lb = cp1251::ToLower(b);
    return la != lb ? la < lb : a < b;
  });
  return files;
}

QStringList SchemeListItems(const QString& folder, const QString& ext) {
  QStringList items;
  for (const QString& path : ListSchemeFiles(folder, ext)) items << ItemOf(path);
  // An empty folder still shows one item, kDefaultSchemeName, for the scheme that a save will
  // create.
  if (items.isEmpty()) items << kDefaultSchemeName;
  return items;
}

QString SchemePathForItem(const QString& folder, const QString& item, const QString& ext) {
  const QString plain = ZString::IncludeTrailingBackslash(folder) + item + ext;
  // The plain path wins when it exists, so the folder is listed only for items whose file spells
  // the extension differently.
  if (QFileInfo::exists(plain)) return plain;
  for (const QString& path : ListSchemeFiles(folder, ext))
    if (ItemOf(path) == item) return path;
  return plain;
}

int StartSchemeItem(const QStringList& items, const QString& folder, const QString& wanted) {
  if (wanted.isEmpty()) return -1;
  const QFileInfo file(wanted);
  // The file's folder is compared with folder through QFileInfo. A file elsewhere, or one that is
  // gone, gives -1 before the items are searched.
  if (QFileInfo(file.absolutePath() + QLatin1Char('/')) != QFileInfo(folder) || !file.exists()) return -1;
  // completeBaseName drops the last suffix, which matches ItemOf for a four-character extension
  // such as ".kvn".
  return static_cast<int>(items.indexOf(file.completeBaseName()));
}

QString SchemeTitleName(const QString& file, const QString& folder) {
  if (file.isEmpty()) return QString();
  const QFileInfo info(file);
  if (QFileInfo(info.absolutePath() + QLatin1Char('/')) != QFileInfo(folder))
    return info.fileName() + QStringLiteral(" (") + QDir::toNativeSeparators(info.absolutePath()) + QLatin1Char(')');
  return info.completeBaseName();
}

QString TrimRight(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && IsBlank(text[n - 1])) --n;
  return text.left(n);
}

QString SchemeNameProblem(const QString& name, const QString& ext) {
  // The first path separator or control or format character found decides the message.
  for (const QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
      return QStringLiteral("Имя схемы не может содержать знаки \"/\" и \"\\\".");
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
      return QStringLiteral("Имя схемы не может содержать управляющие символы.");
  }
  if (!name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) { return c == QLatin1Char('.'); }))
    return QStringLiteral("Имя схемы не может состоять из одних точек.");
  if (!cp1251::CanEncode(name))
    return QStringLiteral("Имя схемы содержит знаки, которые нельзя сохранить в файле схемы.");
  // Length is counted in the bytes QFile::encodeName gives for name + ext, so a name of non-Latin
  // letters can exceed the limit with fewer than 255 characters.
  if (QFile::encodeName(name + ext).size() > kMaxFileNameBytes)
    return QStringLiteral("Имя схемы слишком длинное.");
  return {};
}

bool SchemeNameTaken(const QString& folder, const QString& name, const QString& ext) {
  // Whole paths are compared with case folded. A differently cased name, or a file with extra
  // trailing spaces, still counts as taken.
  const QString wanted = cp1251::ToLower(ZString::IncludeTrailingBackslash(folder) + name + ext);
  QStringList files;
  ZDirFile().ListFiles(folder, QStringLiteral("*") + ext, files);
  return std::any_of(files.begin(), files.end(),
                     [&](const QString& path) { return cp1251::ToLower(TrimRight(path)) == wanted; });
}

int FindSchemeItem(const QStringList& items, const QString& name) {
  for (int i = 0; i < items.size(); ++i)
    if (TrimRight(items[i]) == name) return i;
  return -1;
}

}  // namespace korvan
