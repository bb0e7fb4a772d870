// korvan-cli render run as a process on the golden scheme.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/CliRunner.h"
#include "common/QtPrinters.h"

namespace {

using korvan::test::Cli;
using korvan::test::CliRun;
using korvan::test::Fixture;
using korvan::test::ReadBytes;

// Resolves the golden scheme that every render check here draws; the pixel checks assume its 1600
// x 1200 image size and the first figure described below.
QString Golden() { return Fixture("golden.kvn"); }

// Runs render IN OUT with the extra options appended after the two paths, then reads the result
// back. The exit code is checked without stopping the test, so a failed run yields a null image
// and the caller's pixel checks fail too. Converting to RGB32 makes pixel() return opaque colours
// for every format, which is what the k constants below are compared with.
QImage Rendered(const QStringList& extra, const QString& out) {
  const CliRun r = Cli(QStringList{QStringLiteral("render"), Golden(), out} + extra);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  return QImage(out).convertToFormat(QImage::Format_RGB32);
}

// Opaque ARGB values: pixel() on an RGB32 image always carries alpha 0xFF, so these compare
// directly with the pixels read back.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGrid = 0xFFC0C0C0;

TEST(RenderCli, PaintsTheSchemeAtItsImageSize) {
  QTemporaryDir dir;
  // An upper-case extension is included, so the output format must be chosen from the extension
  // without regard to case.
  for (const char* name : {"plain.png", "plain.bmp", "UPPER.PNG"}) {
    const QImage img = Rendered({}, dir.filePath(QString::fromUtf8(name)));
    EXPECT_EQ(img.size(), QSize(1600, 1200)) << name;
    // The first figure: a red-framed rectangle (100, 80)-(400, 280) filled white, its length
    // dimension 20 pixels or so below it in grey.
    EXPECT_EQ(img.pixel(250, 180), kWhite) << name;
    // A point near the far corner of the canvas stays background white.
    EXPECT_EQ(img.pixel(1500, 1100), kWhite) << name;
    // Two pixels up and left of the figure's corner (100, 80) is where a selection mark lands, as
    // GridAndSelectionOnRequest shows; without --select it stays white.
    EXPECT_EQ(img.pixel(98, 78), kWhite) << "no marks without a selection";
    int red = 0;
    // Counts pure-red pixels along the bottom edge y = 280 over the 280 columns from 110 to 389;
    // more than 150 shows the frame is drawn there while tolerating some columns in another
    // colour.
    for (int x = 110; x < 390; ++x) red += qRed(img.pixel(x, 280)) == 255 && qGreen(img.pixel(x, 280)) == 0;
    EXPECT_GT(red, 150) << name;
  }
  // PNG and BMP are both lossless, so the same scheme must give identical pixels whichever of the
  // two is written.
  EXPECT_EQ(QImage(dir.filePath(QStringLiteral("plain.png"))).convertToFormat(QImage::Format_RGB32),
            QImage(dir.filePath(QStringLiteral("plain.bmp"))).convertToFormat(QImage::Format_RGB32));
}

TEST(RenderCli, GridAndSelectionOnRequest) {
  QTemporaryDir dir;
  const QImage plain = Rendered({}, dir.filePath(QStringLiteral("a.png")));
  const QImage grid = Rendered({QStringLiteral("--grid")}, dir.filePath(QStringLiteral("b.png")));
  // The grid is off by default: this pixel is white without --grid and grid grey with it. White at
  // x = 1501 shows the grid line at x = 1500 is one pixel wide.
  EXPECT_EQ(plain.pixel(1500, 7), kWhite);
  EXPECT_EQ(grid.pixel(1500, 7), kGrid);
  EXPECT_EQ(grid.pixel(1501, 7), kWhite);
  EXPECT_EQ(grid.pixel(1000, 1180), kGrid);

  // --select counts figures from 1. The marks sit 2 pixels outside the figure's corners: (100, 80)
  // gives (98, 78) and (400, 280) gives (398, 278).
  const QImage selected = Rendered({QStringLiteral("--select"), QStringLiteral("1")}, dir.filePath(QStringLiteral("c.png")));
  EXPECT_EQ(selected.pixel(98, 78), kBlack) << "top-left mark of the first figure";
  EXPECT_EQ(selected.pixel(398, 278), kBlack) << "bottom-right mark";
  // Options combine after the paths. Selecting figure 3 leaves figure 1 unmarked; its box, given
  // as (500, 100)-(420, 60), is normalised first, so the top-left mark lands at (420 - 2, 60 - 2)
  // = (418, 58).
  const QImage third = Rendered({QStringLiteral("--select"), QStringLiteral("3"), QStringLiteral("--grid")},
                                dir.filePath(QStringLiteral("d.bmp")));
  EXPECT_EQ(third.pixel(98, 78), kWhite);
  EXPECT_EQ(third.pixel(418, 58), kBlack) << "top-left mark of the picture (500, 100)-(420, 60)";
}

TEST(RenderCli, EveryKindLeavesInkInItsBox) {
  // The figures' boxes come from the report of the same file.
  const QString scheme = QStringLiteral(KORVAN_FIXTURES_DIR "/every_kind.kvn");
  // The report runs through QProcess directly; its standard output is split into lines whose
  // fields are tab-separated.
  QProcess report;
  report.start(QStringLiteral(KORVAN_CLI_PATH), {QStringLiteral("report"), scheme});
  ASSERT_TRUE(report.waitForFinished(60000));
  const QStringList lines = QString::fromUtf8(report.readAllStandardOutput()).split(QLatin1Char('\n'));
  QTemporaryDir dir;
  const QImage img = [&] {
    const QString out = dir.filePath(QStringLiteral("every.png"));
    // Selects figure 28, the last one, so its corner marks can be checked at the end.
    const CliRun r = Cli({QStringLiteral("render"), scheme, out, QStringLiteral("--select"), QStringLiteral("28")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return QImage(out).convertToFormat(QImage::Format_RGB32);
  }();
  // A fatal check: the loops below read pixels at report coordinates and need the full image.
  ASSERT_EQ(img.size(), QSize(1280, 1024));
  QSet<int> kinds;
  int figures = 0;
  for (const QString& line : lines) {
    const QStringList c = line.split(QLatin1Char('\t'));
    // Only lines whose first field is "figure" describe figures: field 4 is the name, 5 the kind
    // and 7 to 10 the two corners.
    if (c.value(0) != QLatin1String("figure")) continue;
    ++figures;
    kinds.insert(c[5].toInt());
    // normalized() orders the corners, so a figure stored right-to-left or bottom-to-top still
    // gives a box that the inclusive loops below can walk.
    const QRect box = QRect(QPoint(c[7].toInt(), c[8].toInt()), QPoint(c[9].toInt(), c[10].toInt())).normalized();
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) ink += img.pixel(x, y) != kWhite;
    EXPECT_GT(ink, 100) << c[4].toStdString() << " (kind " << c[5].toStdString() << ")";
  }
  // The fixture must yield 28 figure lines over 14 distinct kinds, so a lost report line or kind
  // fails here and not only as a blank box.
  EXPECT_EQ(figures, 28);
  EXPECT_EQ(kinds.size(), 14);
  // The selected last figure, a rectangle at (1020, 820)-(1170, 920), shows its marks.
  EXPECT_EQ(img.pixel(1018, 818), kBlack);
  EXPECT_EQ(img.pixel(1168, 918), kBlack);
}

TEST(RenderCli, RefusesBadArgumentsAndInputsWithTwo) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("x.png"));
  struct Row {
    QStringList args;
    const char* message;
  };
  // Each row gives arguments that must fail with exit code 2 and a substring stderr must contain.
  // The rows cover missing arguments, an unsupported extension, --select without a number, 0
  // (numbering starts at 1), 4 where the golden scheme holds 3, an unknown option and a missing
  // input file.
  const Row rows[] = {
      {{QStringLiteral("render")}, "usage"},
      {{QStringLiteral("render"), Golden()}, "usage"},
      {{QStringLiteral("render"), Golden(), dir.filePath(QStringLiteral("x.gif"))}, ".bmp, .png или .jpg"},
      {{QStringLiteral("render"), Golden(), out, QStringLiteral("--select")}, "--select"},
      {{QStringLiteral("render"), Golden(), out, QStringLiteral("--select"), QStringLiteral("0")}, "--select"},
      {{QStringLiteral("render"), Golden(), out, QStringLiteral("--select"), QStringLiteral("4")},
       "фигуры 4 нет, в схеме фигур: 3"},
      {{QStringLiteral("render"), Golden(), out, QStringLiteral("--zoom")}, "неизвестный ключ --zoom"},
      {{QStringLiteral("render"), dir.filePath(QStringLiteral("absent.kvn")), out}, "Файл не найден"},
  };
  for (const Row& r : rows) {
    const CliRun run = Cli(r.args);
    EXPECT_EQ(run.code, 2) << r.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(r.message))) << run.err.toStdString();
  }
  // No failure on arguments or input may create the output file.
  EXPECT_FALSE(QFile::exists(out));

  const QString bad = dir.filePath(QStringLiteral("bad.kvn"));
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A scheme with a header but an unknown format line is refused with code 2, and again no output
  // is written.
  f.write("[COMMON]\r\nFormatFile=KVN 2.0\r\n");
  f.close();
  const CliRun run = Cli({QStringLiteral("render"), bad, out});
  EXPECT_EQ(run.code, 2);
  EXPECT_TRUE(run.err.contains(QStringLiteral("Неизвестный формат файла!"))) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(out));
}

// Writing into a folder that does not exist fails at the write itself, which exits with 1 rather
// than the 2 used for bad arguments, and the message names the output path.
TEST(RenderCli, WriteFailureExitsWithOne) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("missing/dir/x.png"));
  const CliRun run = Cli({QStringLiteral("render"), Golden(), out});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.err.contains(out)) << run.err.toStdString();
}

TEST(RenderCli, ListedInTheHelp) {
  QProcess p;
  p.start(QStringLiteral(KORVAN_CLI_PATH), {QStringLiteral("--help")});
  ASSERT_TRUE(p.waitForFinished(60000));
  // Matches the help line exactly, including its two-space indent.
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("  render IN.kvn OUT.(bmp|png|jpg)")));
}

}  // namespace
