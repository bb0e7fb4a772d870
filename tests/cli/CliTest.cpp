// korvan-cli run as a process, the way scripts and users run it.

#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/CliRunner.h"
#include "common/QtPrinters.h"
#include "document/SchemeDocument.h"
#include "model/SchemeFile.h"
#include "support/Cp1251.h"

namespace {

using korvan::test::Cli;
using korvan::test::CliRun;
using korvan::test::Fixture;
using korvan::test::ReadBytes;

TEST(Cli, HelpListsTheCommands) {
  const CliRun r = Cli({QStringLiteral("--help")});
  EXPECT_EQ(r.code, 0);
  for (const char* name : {"report", "resave", "version"})
    EXPECT_TRUE(r.out.contains(QStringLiteral("  ") + QString::fromLatin1(name))) << name;
}

TEST(Cli, UnknownCommandAndMissingArgumentsAreUsageErrors) {
  EXPECT_EQ(Cli({QStringLiteral("frobnicate")}).code, 2);
  EXPECT_EQ(Cli({}).code, 2);
  EXPECT_EQ(Cli({QStringLiteral("report")}).code, 2);
  EXPECT_EQ(Cli({QStringLiteral("resave"), Fixture("golden.kvn")}).code, 2);
}

TEST(Cli, ReportPrintsTheScheme) {
  const CliRun r = Cli({QStringLiteral("report"), Fixture("golden.kvn")});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("scheme\t1600\t1200\t16777215\t3\t2"));
  EXPECT_EQ(lines[1], QStringLiteral("figure\t1\t6F9619FF-8B86-D011-B42D-00C04FC964FF\t\tСтена\t2\t1\t100\t80\t400\t280\t"
                                     "3.5\t2.0\t0\t0x0\t7.0\t11.0"));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("figure\t2\t0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9\t"
                                                 "6F9619FF-8B86-D011-B42D-00C04FC964FF\tОкно\t14\t0\t120\t90\t300\t65535\t"
                                                 "1.25\t\t3\t0x0\t")));
  EXPECT_TRUE(lines[3].contains(QStringLiteral("\tФото\t11\t")));
  EXPECT_TRUE(lines[3].contains(QStringLiteral("\t0.3333333333\t0\t2x2\t")));
  EXPECT_EQ(lines[4], QStringLiteral("formula\t1\tПлощадь_стен\t(Стена_Площадь-Окно_Площадь)*2\t14.0"));
  EXPECT_EQ(lines[5], QStringLiteral("formula\t2\tИтог\tПлощадь_стен*1.1\t15.4"));
}

TEST(Cli, ReportComputesRowsInTheOrderTheyUseEachOther) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("order.kvn"));
  // F1 uses F2 below it; C uses itself and D uses C; the stored values are stale.
  const QString text = QStringLiteral(
      "[COMMON]\r\nFormatFile=KVN 1.0\r\nFigCount=1\r\n\r\n[FIG_1]\r\nName=A\r\nVid=2\r\nWidth=2\r\n"
      "Height=3\r\n\r\n[Formula_1]\r\nName=F1\r\nFormula=F2*2\r\nValue=0\r\n\r\n[Formula_2]\r\nName=F2\r\n"
      "Formula=A_Площадь+1\r\nValue=0\r\n\r\n[Formula_3]\r\nName=C\r\nFormula=C+1\r\nValue=5\r\n\r\n"
      "[Formula_4]\r\nName=D\r\nFormula=C*2\r\nValue=10\r\n\r\n[Formula]\r\nCount=4\r\n");
  QByteArray bytes;
  ASSERT_TRUE(korvan::cp1251::Encode(text, bytes));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  const CliRun r = Cli({QStringLiteral("report"), path});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[2], QStringLiteral("formula\t1\tF1\tF2*2\t14.0"));
  EXPECT_EQ(lines[3], QStringLiteral("formula\t2\tF2\tA_Площадь+1\t7.0"));
  EXPECT_EQ(lines[4], QStringLiteral("formula\t3\tC\tC+1\t"));
  EXPECT_EQ(lines[5], QStringLiteral("formula\t4\tD\tC*2\t"));
  EXPECT_FALSE(r.err.contains(QStringLiteral("Формула"))) << r.err.toStdString();  // no message on a report
}

TEST(Cli, ReportEscapesTabsAndLineBreaks) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.kvn"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A value cannot hold a line break, but a tab or a backslash-n pair can reach the file.
  f.write("[COMMON]\r\nFormatFile=KVN 1.0\r\nFigCount=1\r\n\r\n[FIG_1]\r\nName=a\tb\r\nGUID=g\r\n");
  f.close();
  const CliRun r = Cli({QStringLiteral("report"), path});
  ASSERT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.contains(QStringLiteral("\tg\t\ta\\tb\t0\t")));
}

TEST(Cli, RefusedAndMissingFilesExitWithTwo) {
  QTemporaryDir dir;
  const QString bad = dir.filePath(QStringLiteral("bad.kvn"));
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[COMMON]\r\nFormatFile=kvn 1.0\r\n");
  f.close();
  CliRun r = Cli({QStringLiteral("report"), bad});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains(QStringLiteral("Неизвестный формат файла!"))) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());

  r = Cli({QStringLiteral("report"), dir.filePath(QStringLiteral("absent.kvn"))});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(r.err.contains(QStringLiteral("Файл не найден: "))) << r.err.toStdString();

  // What is there but cannot be read says why, and is never taken for a missing file; a pipe with
  // no writer is not waited on.
  const QString fifo = dir.filePath(QStringLiteral("pipe.kvn"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {fifo, dir.path()}) {
    r = Cli({QStringLiteral("report"), path});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Не удалось прочитать схему: ") + path + QStringLiteral(": Это не обычный файл")))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("Файл не найден")));
  }
}

TEST(Cli, OutputThatCannotBeWrittenWholeIsAnError) {
  // A full disk: every write to /dev/full fails.
  QProcess full;
  full.setStandardOutputFile(QStringLiteral("/dev/full"));
  full.start(QStringLiteral(KORVAN_CLI_PATH), {QStringLiteral("report"), Fixture("golden.kvn")});
  ASSERT_TRUE(full.waitForFinished(60000));
  EXPECT_EQ(full.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(full.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(full.readAllStandardError()).contains(QStringLiteral("Нет места на диске")));

  // A reader that went away before anything was written: a pipe whose reading end is closed.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  QProcess gone;
  gone.setChildProcessModifier([fd = fds[1]] { ::dup2(fd, STDOUT_FILENO); });
  gone.start(QStringLiteral(KORVAN_CLI_PATH), {QStringLiteral("eval"), QStringLiteral("1+1")});
  const bool finished = gone.waitForFinished(60000);
  ::close(fds[1]);
  ASSERT_TRUE(finished);
  EXPECT_EQ(gone.exitStatus(), QProcess::NormalExit);  // not killed by the signal
  EXPECT_EQ(gone.exitCode(), 1);
  EXPECT_TRUE(QString::fromUtf8(gone.readAllStandardError()).contains(QStringLiteral("закрыл канал")));
}

TEST(Cli, NoControlCharacterFromAFileReachesTheTerminal) {
  QTemporaryDir dir;
  // A figure named with an escape sequence that would turn the terminal red and ring its bell.
  const QString scheme = dir.filePath(QStringLiteral("esc.kvn"));
  {
    QFile f(scheme);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[COMMON]\r\nFormatFile=KVN 1.0\r\nFigCount=1\r\n\r\n[FIG_1]\r\nName=\x1b[31mкрасный\x07\r\nVid=2\r\n");
  }
  const CliRun report = Cli({QStringLiteral("report"), scheme});
  ASSERT_EQ(report.code, 0) << report.err.toStdString();
  EXPECT_TRUE(report.out.contains(QStringLiteral("\\x1b[31m")));
  // A file name with one, in a message.
  const CliRun missing = Cli({QStringLiteral("report"), dir.filePath(QStringLiteral("\x1b]0;title\x07.kvn"))});
  EXPECT_EQ(missing.code, 2);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("\\x1b]0;title\\x07.kvn")));
  for (const CliRun* r : {&report, &missing})
    for (const QChar c : r->out + r->err) EXPECT_FALSE(c == QChar(0x1b) || c == QChar(0x07));
}

#if defined(__SANITIZE_ADDRESS__)
#define KORVAN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVAN_ASAN 1
#endif
#endif

TEST(Cli, RunningOutOfMemoryIsAMessageAndAnExitCode) {
#ifdef KORVAN_ASAN
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#else
  // A 60 MB scheme of long texts, opened with 200 MB of address space (it needs well over 300 MB).
  QTemporaryDir dir;
  const QString scheme = dir.filePath(QStringLiteral("huge.kvn"));
  {
    QFile f(scheme);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    constexpr int kFigures = 40000;
    f.write("[COMMON]\r\nFormatFile=KVN 1.0\r\nFigCount=" + QByteArray::number(kFigures) + "\r\n\r\n");
    const QByteArray text(1500, '\xC6');  // "Ж"
    for (int i = 1; i <= kFigures; ++i)
      f.write("[FIG_" + QByteArray::number(i) + "]\r\nVid=10\r\nText=" + text + "\r\n\r\n");
  }
  QProcess p;
  p.setChildProcessModifier([] {
    const rlimit limit{200u << 20, 200u << 20};
    ::setrlimit(RLIMIT_AS, &limit);
  });
  p.start(QStringLiteral(KORVAN_CLI_PATH), {QStringLiteral("report"), scheme});
  ASSERT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);  // not terminated by the exception
  EXPECT_NE(p.exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("Недостаточно памяти для схемы")));
#endif
}

TEST(Cli, ResaveWritesTheSameBytes) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("out.kvn"));
  const CliRun r = Cli({QStringLiteral("resave"), Fixture("golden.kvn"), out});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(ReadBytes(out), ReadBytes(Fixture("golden.kvn")));

  const CliRun failed = Cli({QStringLiteral("resave"), Fixture("golden.kvn"), dir.filePath(QStringLiteral("no/dir/x.kvn"))});
  EXPECT_EQ(failed.code, 1);
  EXPECT_TRUE(failed.err.contains(QStringLiteral("Не удалось сохранить схему: ")));
  EXPECT_TRUE(failed.err.contains(QStringLiteral("Папка не найдена"))) << failed.err.toStdString();

  // A device is no file to save into: it is refused and stays a device.
  const CliRun device = Cli({QStringLiteral("resave"), Fixture("golden.kvn"), QStringLiteral("/dev/null")});
  EXPECT_EQ(device.code, 1);
  EXPECT_TRUE(device.err.contains(QStringLiteral("/dev/null: Это не обычный файл"))) << device.err.toStdString();
  EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
}

// A scheme over the figure cap is told by report and never re-saved without the rest.
TEST(Cli, ASchemeReadInPartIsToldAndNotResaved) {
  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("big.kvn"));
  const QString out = dir.filePath(QStringLiteral("out.kvn"));
  QFile file(in);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[COMMON]\r\nFormatFile=KVN 1.0\r\nFigCount=100002\r\n");
  file.close();
  const CliRun report = Cli({QStringLiteral("report"), in});
  EXPECT_EQ(report.code, 0) << report.err.toStdString();
  EXPECT_TRUE(report.err.contains(QStringLiteral("Схема содержит 100002 фигур; прочитаны первые 100000"))) << report.err.toStdString();
  const CliRun resave = Cli({QStringLiteral("resave"), in, out});
  EXPECT_EQ(resave.code, 1);
  EXPECT_TRUE(resave.err.contains(QStringLiteral("прочитана не полностью"))) << resave.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(out));
}

TEST(Cli, ResaveWritesTheValuesTheEditorComputes) {
  QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("stale.kvn"));
  const QString out = dir.filePath(QStringLiteral("out.kvn"));
  // F1 stores a stale value, F2 none at all, C is a cycle whose stored value must go, and E has no
  // formula but a value left over.
  const QString text = QStringLiteral(
      "[COMMON]\r\nFormatFile=KVN 1.0\r\nFigCount=1\r\n\r\n[FIG_1]\r\nName=A\r\nVid=2\r\nWidth=2\r\n"
      "Height=3\r\n\r\n[Formula_1]\r\nName=F1\r\nFormula=F2*2\r\nValue=1\r\n\r\n[Formula_2]\r\nName=F2\r\n"
      "Formula=A_Площадь+1\r\n\r\n[Formula_3]\r\nName=C\r\nFormula=C+1\r\nValue=5\r\n\r\n"
      "[Formula_4]\r\nName=E\r\nFormula=\r\nValue=9\r\n\r\n[Formula]\r\nCount=4\r\n");
  QByteArray bytes;
  ASSERT_TRUE(korvan::cp1251::Encode(text, bytes));
  QFile f(in);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();

  const CliRun r = Cli({QStringLiteral("resave"), in, out});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains(QStringLiteral("Формула"))) << r.err.toStdString();  // a cycle is no message here

  // What the file now stores, read without any recomputation...
  korvan::stScena scene;
  korvan::FormulaGrid stored;
  korvan::EditorState state;
  ASSERT_TRUE(korvan::LoadShemaFile(out, scene, stored, state));
  // ...is what the editor's table shows for the input.
  korvan::SchemeDocument editor;
  ASSERT_TRUE(editor.Load(in, korvan::SchemeLoad::Editor));
  ASSERT_EQ(stored.size(), editor.Rows().size());
  const QStringList expected = {QStringLiteral("14.0"), QStringLiteral("7.0"), QString(), QString()};
  for (int i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(stored[i].value(0), editor.Rows()[i].value(0)) << i;
    EXPECT_EQ(stored[i].value(1), editor.Rows()[i].value(1)) << i;
    EXPECT_EQ(stored[i].value(2), editor.Rows()[i].value(2)) << i;
    EXPECT_EQ(stored[i].value(2), expected.value(i)) << i;
  }
  // The figures are written back untouched, and a second resave changes nothing.
  ASSERT_EQ(scene.Figures.size(), 1u);
  EXPECT_EQ(scene.Figures[0].Name, QStringLiteral("A"));
  const QString again = dir.filePath(QStringLiteral("again.kvn"));
  ASSERT_EQ(Cli({QStringLiteral("resave"), out, again}).code, 0);
  EXPECT_EQ(ReadBytes(again), ReadBytes(out));
}

}  // namespace
