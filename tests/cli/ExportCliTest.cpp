// korvan-cli export run as a process: PDF pages with the drawing and the calculation sheet, the
// drawing as SVG against the editor's own painting, pictures without marks.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "common/CliRunner.h"
#include "common/QtPrinters.h"
#include "document/SchemeDocument.h"

namespace {

using korvan::test::Cli;
using korvan::test::CliRun;
using korvan::test::Fixture;

QString Sample(const char* name) { return QStringLiteral(KORVAN_SAMPLES_DIR "/") + QString::fromUtf8(name); }

// A program of poppler-utils on the file; its standard output.
QString Poppler(const char* tool, const QStringList& args) {
  QProcess p;
  p.start(QString::fromLatin1(tool), args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ExportCli, APdfHoldsTheDrawingAndTheSheetOnA4WithEveryFormula) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("Комната.pdf"));
  const CliRun r = Cli({QStringLiteral("export"), Sample("Комната.kvn"), pdf});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();

  const QString info = Poppler("pdfinfo", {pdf});
  ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) is needed";
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();

  // The text is real text: every formula's name and value as the editor computes them (also for a
  // scheme whose file stores no values), and the header, read back.
  for (const char* sample : {"Комната.kvn", "Кровля.kvn"}) {
    const QString other = dir.filePath(QString::fromUtf8(sample) + QStringLiteral(".pdf"));
    ASSERT_EQ(Cli({QStringLiteral("export"), Sample(sample), other}).code, 0);
    korvan::SchemeDocument doc;
    ASSERT_TRUE(doc.Load(Sample(sample), korvan::SchemeLoad::Values));
    const QString sheet = Poppler("pdftotext", {QStringLiteral("-layout"), other, QStringLiteral("-")});
    ASSERT_FALSE(doc.Rows().isEmpty());
    for (const QStringList& row : doc.Rows()) {
      EXPECT_TRUE(sheet.contains(row.value(0))) << sample << " " << row.value(0).toStdString();
      ASSERT_FALSE(row.value(2).isEmpty()) << sample << " " << row.value(0).toStdString();
      EXPECT_TRUE(sheet.contains(row.value(2))) << sample << " " << row.value(2).toStdString();
    }
  }
  const QString text = Poppler("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("Комната — ")));
  EXPECT_TRUE(text.contains(QStringLiteral("Имя формулы")));
  EXPECT_TRUE(text.contains(QStringLiteral("Размеры фигур")));
  EXPECT_TRUE(text.contains(QStringLiteral("Стена_1")));  // a figure the formulas use, with its measures

  // Without the sheet: the drawing alone, one page.
  const QString alone = dir.filePath(QStringLiteral("alone.pdf"));
  ASSERT_EQ(Cli({QStringLiteral("export"), Sample("Комната.kvn"), alone, QStringLiteral("--no-sheet")}).code, 0);
  EXPECT_TRUE(Poppler("pdfinfo", {alone}).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

// A long table breaks across pages and its header comes again on each.
TEST(ExportCli, ALongSheetBreaksAcrossPagesWithItsHeaderRepeated) {
  QTemporaryDir dir;
  korvan::SchemeDocument doc;
  ASSERT_TRUE(doc.Load(Sample("Комната.kvn"), korvan::SchemeLoad::Verbatim));
  doc.Edit(korvan::SchemeChange::Rows, [](korvan::stScena&, korvan::FormulaGrid& rows) {
    for (int i = 1; i <= 120; ++i)
      rows.append({QStringLiteral("Строка_%1").arg(i), QStringLiteral("%1*2").arg(i), QString::number(i * 2)});
    return true;
  });
  const QString scheme = dir.filePath(QStringLiteral("Длинная.kvn"));
  ASSERT_TRUE(doc.Save(scheme).Saved);
  const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
  ASSERT_EQ(Cli({QStringLiteral("export"), scheme, pdf}).code, 0);
  const QString info = Poppler("pdfinfo", {pdf});
  const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
  const int count = pages.captured(1).toInt();
  EXPECT_GE(count, 4);
  const QString text = Poppler("pdftotext", {pdf, QStringLiteral("-")});
  EXPECT_EQ(text.count(QStringLiteral("Имя формулы")), count - 1);  // once on every sheet page
  EXPECT_TRUE(text.contains(QStringLiteral("Строка_120")));
}

// The SVG is the drawing the editor paints: rendered back by Qt's SVG renderer, its outlines lie
// within a pixel of `korvan-cli render`'s. Hatches are SVG patterns, which browsers and vector
// editors fill but Qt's renderer (SVG Tiny) leaves out: they are checked to be there, and the
// pixels are compared on the same scheme with its hatched fills cleared.
TEST(ExportCli, TheSvgMatchesTheRenderedPicture) {
  QTemporaryDir dir;
  const QString hatched = dir.filePath(QStringLiteral("hatched.svg"));
  ASSERT_EQ(Cli({QStringLiteral("export"), Fixture("every_kind.kvn"), hatched}).code, 0);
  EXPECT_TRUE(korvan::test::ReadBytes(hatched).contains("<pattern"));

  korvan::SchemeDocument doc;
  ASSERT_TRUE(doc.Load(Fixture("every_kind.kvn"), korvan::SchemeLoad::Verbatim));
  doc.Edit(korvan::SchemeChange::Figures, [](korvan::stScena& scene, korvan::FormulaGrid&) {
    for (korvan::stFigure& f : scene.Figures)
      if (f.BrushStyle >= 2) f.BrushStyle = 1;
    return true;
  });
  const QString scheme = dir.filePath(QStringLiteral("every.kvn"));
  ASSERT_TRUE(doc.Save(scheme).Saved);
  const QString svg = dir.filePath(QStringLiteral("every.svg"));
  const QString png = dir.filePath(QStringLiteral("every.png"));
  ASSERT_EQ(Cli({QStringLiteral("export"), scheme, svg}).code, 0);
  ASSERT_EQ(Cli({QStringLiteral("render"), scheme, png}).code, 0);
  const QImage painted = QImage(png).convertToFormat(QImage::Format_RGB32);
  QSvgRenderer renderer(svg);
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), painted.size()));
  QImage back(painted.size(), QImage::Format_RGB32);
  back.fill(Qt::magenta);
  QPainter p(&back);
  renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(painted.size())));
  p.end();

  // Ink is a dark pixel; beside it the other picture must have ink too, or an antialiased edge
  // (a renderer that smooths spreads a one-pixel line over two lighter ones).
  const auto dark = [](const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 96; };
  const auto near = [&](const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (image.valid(x + dx, y + dy) && qGray(image.pixel(x + dx, y + dy)) < 200) return true;
    return false;
  };
  int ink = 0, missing = 0, extra = 0;
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x) {
      if (dark(painted, x, y)) {
        ++ink;
        missing += !near(back, x, y);
      }
      extra += dark(back, x, y) && !near(painted, x, y);
    }
  ASSERT_GT(ink, 1000);
  // Glyphs are smoothed by two renderers, so a few text pixels may differ; shapes may not.
  EXPECT_LT(missing, ink / 50) << missing << " of " << ink;
  EXPECT_LT(extra, ink / 50) << extra << " of " << ink;
  EXPECT_EQ(back.pixel(2, 2), painted.pixel(2, 2));  // the background
}

TEST(ExportCli, AWriteCutShortIsToldOnceInRussian) {
  // The file may not grow past 1 KB: every export fails in the middle of its write. The image
  // libraries' own English complaints must not reach the console, and no truncated file is left.
  QTemporaryDir dir;
  for (const char* name : {"x.png", "x.jpg", "x.bmp", "x.pdf", "x.svg"}) {
    const QString out = dir.filePath(QString::fromLatin1(name));
    QProcess p;
    p.setChildProcessModifier([] {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{1024, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(KORVAN_CLI_PATH), {QStringLiteral("export"), Sample("Комната.kvn"), out});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1) << name;
    const QString err = QString::fromUtf8(p.readAllStandardError());
    const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << name << ": " << err.toStdString();
    EXPECT_TRUE(lines[0].endsWith(out + QStringLiteral(": Файл больше, чем допускает диск или система")))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists(out)) << name;
  }
}

TEST(ExportCli, BadOutputsAreRefused) {
  QTemporaryDir dir;
  struct Row {
    QStringList args;
    int code;
    const char* message;
  };
  const Row rows[] = {
      {{QStringLiteral("export"), Sample("Комната.kvn")}, 2, "usage"},
      {{QStringLiteral("export"), Sample("Комната.kvn"), dir.filePath(QStringLiteral("x.doc"))}, 2, ".pdf, .svg"},
      {{QStringLiteral("export"), Sample("Комната.kvn"), dir.filePath(QStringLiteral("x.pdf")), QStringLiteral("--x")},
       2, "неизвестный ключ --x"},
      {{QStringLiteral("export"), Sample("Комната.kvn"), dir.filePath(QStringLiteral("нет/x.pdf"))}, 1, "PDF"},
      {{QStringLiteral("export"), dir.filePath(QStringLiteral("нет.kvn")), dir.filePath(QStringLiteral("x.pdf"))}, 2,
       ""},
  };
  for (const Row& r : rows) {
    const CliRun run = Cli(r.args);
    EXPECT_EQ(run.code, r.code) << r.args.join(' ').toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(r.message))) << run.err.toStdString();
  }
  // A picture leaves without selection marks, as the window's export.
  const QString png = dir.filePath(QStringLiteral("x.png"));
  ASSERT_EQ(Cli({QStringLiteral("export"), Sample("Комната.kvn"), png}).code, 0);
  EXPECT_FALSE(QImage(png).isNull());
}

}  // namespace
