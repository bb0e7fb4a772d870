#include "library/StartupPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "support/ZString.h"

namespace korvan {
namespace {

bool WritableFolder(const QString& folder) {
  if (!QDir().mkpath(folder)) return false;
  QTemporaryFile probe(folder + QStringLiteral("probe-XXXXXX"));
  return probe.open();
}

// Copies files under from that are missing under to, keeping the tree.
void CopyMissing(const QString& from, const QString& to) {
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString source = it.next();
    const QString target = to + QDir(from).relativeFilePath(source);
    if (QFileInfo::exists(target)) continue;
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::copy(source, target);
  }
}

}  // namespace

CommandLineArgs ParseCommandLine(const QStringList& arguments) {
  const QString raw = arguments.join(QLatin1Char(' '));
  CommandLineArgs args;
  const qsizetype q = raw.indexOf(QLatin1Char('?'));
  if (q < 0) {
    const QFileInfo file(raw.trimmed());
    if (!raw.trimmed().isEmpty() && file.suffix().compare(QLatin1String("kvn"), Qt::CaseInsensitive) == 0) {
      args.SchemeFileArg = file.absoluteFilePath();
      args.ShemaFolderArg = file.absolutePath() + QLatin1Char('/');
    }
    return args;
  }
  args.ShemaFolderArg = raw.left(q);
  args.SmetaFileArg = raw.mid(q + 1);
  return args;
}

EditorFolders ResolveEditorFolders(const QString& executableDir, const QString& userDataDir,
                                   const CommandLineArgs& args) {
  EditorFolders f;
  const QString beside = ZString::IncludeTrailingBackslash(executableDir) + QStringLiteral("Korvan/");
  const QString shared =
      QDir::cleanPath(ZString::IncludeTrailingBackslash(executableDir) + QStringLiteral("../share/korvan/Korvan")) +
      QLatin1Char('/');
  // Installed under a prefix: the shared tree is the package's, never written to.
  const bool installed = !QFileInfo::exists(beside) && QFileInfo(shared).isDir() && !userDataDir.isEmpty();
  if (!installed && (WritableFolder(beside) || userDataDir.isEmpty())) {
    f.Base = beside;
  } else {
    f.Base = ZString::IncludeTrailingBackslash(userDataDir) + QStringLiteral("Korvan/");
    f.UsingFallback = true;
    QDir().mkpath(f.Base);
    CopyMissing(installed ? shared : beside, f.Base);
  }
  f.SettingsFile = f.Base + QStringLiteral("Korvan.ini");
  f.SampleFolder = f.Base + QStringLiteral("Sample/");
  // The help is the program's, not the user's: an installed one is read where the package put it.
  f.HelpFile = (installed ? shared : f.Base) + QStringLiteral("DOC/ShemaHelp.html");
  f.ReadmeFile = (installed ? shared : f.Base) + QStringLiteral("DOC/README.md");
  QString folder = args.ShemaFolderArg;
  // Blanks before the "?" end the folder name as the file system of the estimate program ignores
  // them; a folder passed without its separator still gets names appended inside it.
  while (!folder.isEmpty() && folder.back().isSpace()) folder.chop(1);
  f.ShemaFolder = ZString::IncludeTrailingBackslash(folder.trimmed().isEmpty() ? f.SampleFolder : folder);
  QDir().mkpath(f.ShemaFolder);
  return f;
}

}  // namespace korvan
