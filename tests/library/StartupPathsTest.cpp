/*
 * Tests the startup path logic. ParseCommandLine turns the program's arguments into a scheme
 * folder, an exchange file and a scheme file. ResolveEditorFolders then picks the working folder,
 * settings, samples and help from the program folder, a user folder and those parsed arguments.
 * The folder tests run on temporary folders, so each call may create Korvan/ and Korvan/Sample/
 * under them. The tests check which tree was chosen through UsingFallback and Base, and that the
 * chosen scheme folder exists afterwards.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

#include "library/StartupPaths.h"
#include "common/QtPrinters.h"

namespace korvan {
namespace {

// Arguments are joined with single blanks before splitting, so words a shell split at blanks come
// back together. Only the first "?" divides folder from exchange file; later ones stay in the file
// part, as "/a/?/b?c?d" gives "/a/" and "/b?c?d". Nothing is trimmed around the split.
TEST(CommandLine, SplitsAtTheFirstQuestionMark) {
  struct Case {
    QStringList args;
    const char* folder;
    const char* exchange;
  };
  const Case cases[] = {
      {{QStringLiteral("/home/u/Схемы/?/tmp/obmen.ini")}, "/home/u/Схемы/", "/tmp/obmen.ini"},
      {{QStringLiteral("/home/u/Схемы/")}, "", ""},  // no "?": ignored
      {{QStringLiteral("?")}, "", ""},
      {{QStringLiteral("/a/?/b?c?d")}, "/a/", "/b?c?d"},
      {{QStringLiteral("/my"), QStringLiteral("folder/?/x"), QStringLiteral("y.ini")}, "/my folder/", "/x y.ini"},
      {{QStringLiteral("/a/"), QStringLiteral("?"), QStringLiteral("/b.ini")}, "/a/ ", " /b.ini"},  // untrimmed
      {{}, "", ""},
  };
  for (const Case& c : cases) {
    const CommandLineArgs a = ParseCommandLine(c.args);
    // The joined arguments are streamed as the failure message, so a failing case names its input.
    EXPECT_EQ(a.ShemaFolderArg, QString::fromUtf8(c.folder)) << c.args.join(' ').toStdString();
    EXPECT_EQ(a.SmetaFileArg, QString::fromUtf8(c.exchange)) << c.args.join(' ').toStdString();
  }
}

// A lone argument ending in .kvn, in either letter case, becomes the scheme file, and its folder
// with a trailing slash becomes the scheme folder. The two Cyrillic words show the blank-joining
// again.
TEST(CommandLine, ASchemeFileNamedAloneIsOpenedInItsFolder) {
  const CommandLineArgs a = ParseCommandLine({QStringLiteral("/home/u/Мои"), QStringLiteral("схемы/Кухня.kvn")});
  EXPECT_EQ(a.SchemeFileArg, QStringLiteral("/home/u/Мои схемы/Кухня.kvn"));
  EXPECT_EQ(a.ShemaFolderArg, QStringLiteral("/home/u/Мои схемы/"));
  EXPECT_TRUE(a.SmetaFileArg.isEmpty());
  EXPECT_EQ(ParseCommandLine({QStringLiteral("/a/B.KVN")}).SchemeFileArg, QStringLiteral("/a/B.KVN"));
  // Anything else named alone is still ignored, and with a "?" the estimate program's form wins.
  EXPECT_TRUE(ParseCommandLine({QStringLiteral("/a/b.txt")}).SchemeFileArg.isEmpty());
  EXPECT_TRUE(ParseCommandLine({QStringLiteral("/a/?/b.kvn")}).SchemeFileArg.isEmpty());
  // A relative name is made absolute against the current folder at parse time, so the expected
  // value depends on where the test runs.
  const QString relative = ParseCommandLine({QStringLiteral("x.kvn")}).SchemeFileArg;
  EXPECT_EQ(relative, QDir::current().absoluteFilePath(QStringLiteral("x.kvn")));
}

// Installed under a prefix: bin/ holds the program, share/korvan/Korvan/ the samples and the help.
TEST(EditorFolders, AnInstalledProgramWorksInTheUserFolderFromTheSharedTree) {
  // The prefix imitates an installed tree with one sample scheme and the help page. README.md is
  // not created, yet ReadmeFile still names it, so that path is built without checking that the
  // file exists.
  QTemporaryDir prefix, user;
  ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
  ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/korvan/Korvan/Sample")));
  ASSERT_TRUE(QDir(prefix.path()).mkpath(QStringLiteral("share/korvan/Korvan/DOC")));
  for (const char* name : {"share/korvan/Korvan/Sample/Комната.kvn", "share/korvan/Korvan/DOC/ShemaHelp.html"}) {
    QFile file(prefix.filePath(QString::fromUtf8(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // The shared tree beside bin/ sends the program to the user folder. Samples are copied there
  // from share/korvan/Korvan/Sample, while the help and readme paths point into the shared tree.
  const EditorFolders f = ResolveEditorFolders(prefix.filePath(QStringLiteral("bin")), user.path(), {});
  EXPECT_TRUE(f.UsingFallback);  // even for root, who could write beside the program
  EXPECT_EQ(f.Base, user.path() + QStringLiteral("/Korvan/"));
  EXPECT_EQ(f.ShemaFolder, user.path() + QStringLiteral("/Korvan/Sample/"));
  EXPECT_TRUE(QFileInfo::exists(user.path() + QStringLiteral("/Korvan/Sample/Комната.kvn")));
  EXPECT_EQ(f.HelpFile, prefix.filePath(QStringLiteral("share/korvan/Korvan/DOC/ShemaHelp.html")));
  EXPECT_EQ(f.ReadmeFile, prefix.filePath(QStringLiteral("share/korvan/Korvan/DOC/README.md")));
  // Nothing is created next to the program in this layout.
  EXPECT_FALSE(QFileInfo::exists(prefix.filePath(QStringLiteral("bin/Korvan"))));
}

TEST(EditorFolders, UseTheFolderNextToTheProgram) {
  QTemporaryDir exe, user;
  // With no shared tree and a writable program folder, Korvan/ is created beside the program, its
  // settings live in it as Korvan.ini, and its Sample/ subfolder is made.
  const EditorFolders f = ResolveEditorFolders(exe.path(), user.path(), {});
  EXPECT_FALSE(f.UsingFallback);
  EXPECT_EQ(f.Base, exe.path() + QStringLiteral("/Korvan/"));
  EXPECT_EQ(f.SettingsFile, exe.path() + QStringLiteral("/Korvan/Korvan.ini"));
  EXPECT_EQ(f.ShemaFolder, exe.path() + QStringLiteral("/Korvan/Sample/"));
  EXPECT_TRUE(QFileInfo(f.ShemaFolder).isDir());
}

TEST(EditorFolders, SchemeFolderArgumentWins) {
  QTemporaryDir exe, user, schemes;
  struct Case {
    QString arg;
    QString folder;
  };
  // A folder argument gains a trailing slash and loses trailing blanks, so "/b" becomes "/b/" and
  // "/c/ " becomes "/c/". An argument of blanks only counts as absent and falls back to the
  // default Sample folder.
  const Case cases[] = {
      {schemes.path() + QStringLiteral("/a/"), schemes.path() + QStringLiteral("/a/")},
      {schemes.path() + QStringLiteral("/b"), schemes.path() + QStringLiteral("/b/")},
      {schemes.path() + QStringLiteral("/c/ "), schemes.path() + QStringLiteral("/c/")},
      {QStringLiteral("   "), exe.path() + QStringLiteral("/Korvan/Sample/")},
  };
  for (const Case& c : cases) {
    // The argument goes in the first field of the command-line struct, with the exchange and
    // scheme file fields left empty.
    const EditorFolders f = ResolveEditorFolders(exe.path(), user.path(), {c.arg, QString(), QString()});
    EXPECT_EQ(f.ShemaFolder, c.folder);
    EXPECT_TRUE(QFileInfo(f.ShemaFolder).isDir()) << c.folder.toStdString();  // created with its parents
  }
}

TEST(EditorFolders, ReadOnlyProgramFolderFallsBackToTheUserFolder) {
  // Root ignores permission bits, so the read-only setup below could not force the fallback.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  QTemporaryDir exe, user;
  ASSERT_TRUE(QDir(exe.path()).mkpath(QStringLiteral("Korvan/Sample")));
  QFile sample(exe.path() + QStringLiteral("/Korvan/Sample/Комната.kvn"));
  ASSERT_TRUE(sample.open(QIODevice::WriteOnly));
  sample.write("[COMMON]\r\n");
  sample.close();
  // Korvan/ is made read-and-enter only, so the folder exists but cannot be written. Permissions
  // are restored right after the call so that QTemporaryDir can remove the tree even if an
  // expectation below fails.
  QFile::setPermissions(exe.path() + QStringLiteral("/Korvan"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const EditorFolders f = ResolveEditorFolders(exe.path(), user.path(), {});
  QFile::setPermissions(exe.path() + QStringLiteral("/Korvan"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_TRUE(f.UsingFallback);
  EXPECT_EQ(f.Base, user.path() + QStringLiteral("/Korvan/"));
  // The user folder receives the sample scheme that stood in the read-only one.
  EXPECT_TRUE(QFileInfo::exists(user.path() + QStringLiteral("/Korvan/Sample/Комната.kvn")));
}

TEST(EditorFolders, ProgramFolderThatIsAFileFallsBack) {
  // Works for root too: nothing can create a folder where a file stands.
  QTemporaryDir exe, user;
  // A plain file named Korvan takes the place where the folder would be created.
  QFile blocker(exe.path() + QStringLiteral("/Korvan"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const EditorFolders f = ResolveEditorFolders(exe.path(), user.path(), {});
  EXPECT_TRUE(f.UsingFallback);
  EXPECT_EQ(f.ShemaFolder, user.path() + QStringLiteral("/Korvan/Sample/"));
  EXPECT_TRUE(QFileInfo(f.ShemaFolder).isDir());
}

}  // namespace
}  // namespace korvan
