// The scheme file: load and save of a 1,000-figure scheme (50 curves of 200 points, 100 formula
// rows), with and without 10 pictures of 640 x 480, against the floors of reading and splitting the
// same file and of writing the same bytes; the hexadecimal coding of picture values; and the
// key-by-key writer that rewrites the file for every key, at 100 figures.

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "model/SchemeFile.h"
#include "support/Guid.h"
#include "support/IniDocument.h"
#include "support/ZIniFile.h"
#include "support/ZString.h"

namespace korvan {
namespace {

stScena MakeScene(int figures, int curves, int pictures) {
  stScena scene;
  for (int i = 0; i < figures; ++i) {
    stFigure f;
    f.Guid = NewGuidText();
    // Only the first figure is ever a parent: from index 1, every third figure (1, 4, 7, ...)
    // links to it. The emptiness check keeps a one-figure scene from reading past the list.
    if (i % 3 == 1 && !scene.Figures.empty()) f.GuidParent = scene.Figures.front().Guid;
    f.Name = QStringLiteral("Фигура_%1").arg(i + 1);
    f.Vid = static_cast<std::uint8_t>(1 + i % 10);
    f.VidFill = i % 2;
    f.X0 = i % 1200;
    f.Y0 = i % 900;
    f.X1 = f.X0 + 40 + i % 60;
    f.Y1 = f.Y0 + 30 + i % 50;
    if (i % 3 == 0) f.Text = QStringLiteral("Стена северная, участок %1").arg(i);
    f.PenColor = 0x102030u * (i % 7);
    f.BrushColor = 0xFFFFFF;
    f.Font.Name = QStringLiteral("Arial");
    f.Width = 1.25 + i % 17;
    // Every fifth figure gets a zero height. This exercises the writer's handling of a zero value
    // next to the usual 2.7.
    f.Height = i % 5 == 0 ? 0 : 2.7;
    scene.Figures.push_back(f);
  }
  for (int c = 0; c < curves && c < figures; ++c) {
    // Curves take evenly spaced figures at a stride of figures / curves. For 1000 and 50 the
    // stride is 20, so figures 0, 20, ..., 980 become curves of 200 points each. With curves at 0
    // the loop never runs, so the division is never reached.
    stFigure& f = scene.Figures[static_cast<size_t>(c * (figures / curves))];
    f.Vid = static_cast<std::uint8_t>(FigureKind::Curve);
    for (int p = 0; p < 200; ++p) f.Points.emplace_back((p * 13 + c) % 1280, (p * 7 + c * 3) % 1024);
  }
  for (int k = 0; k < pictures && k < figures; ++k) {
    // Pictures are counted back from the end in steps of three. For 1000 figures and 10 pictures
    // they are figures 999, 996, ..., 972. The clear drops any curve points if a picture lands on
    // a curve.
    stFigure& f = scene.Figures[static_cast<size_t>(figures - 1 - k * 3)];
    f.Vid = static_cast<std::uint8_t>(FigureKind::Picture);
    f.Points.clear();
    f.Picture = QImage(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < 480; ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(f.Picture.scanLine(y));
      // Each pixel is a channel pattern of x, y and x xor y, shifted by k. This gives the ten
      // pictures different contents.
      for (int x = 0; x < 640; ++x) line[x] = qRgb((x + k * 20) & 0xFF, (y * 2) & 0xFF, (x ^ y) & 0xFF);
    }
  }
  return scene;
}

FormulaGrid MakeRows(int n) {
  FormulaGrid rows;
  for (int r = 0; r < n; ++r)
    rows.append({QStringLiteral("Формула_%1").arg(r + 1),
                 QStringLiteral("Фигура_%1_Площадь+Фигура_%2_Длина*2").arg(r + 1).arg(r + 2),
                 ZString::FormatNumber(r * 1.5)});
  return rows;
}

struct Fixture {
  QTemporaryDir dir;
  QString path, outPath;
  stScena scene;
  FormulaGrid rows;
  EditorState state;
  QByteArray bytes;

  // The scene is saved once and the saved bytes are read back. Every benchmark's throughput then
  // uses the real file size.
  explicit Fixture(int pictures) : scene(MakeScene(1000, 50, pictures)), rows(MakeRows(100)) {
    // Setup failure aborts the program rather than measuring a broken fixture.
    if (!dir.isValid()) std::abort();
    path = dir.filePath(QStringLiteral("scheme.kvn"));
    outPath = dir.filePath(QStringLiteral("out.kvn"));
    if (!SaveShemaFile(path, scene, rows, state)) std::abort();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    bytes = f.readAll();
  }
};

Fixture& Plain() {
  // A function-local static is built on first call and shared by the four benchmarks of its kind.
  // The BENCHMARK_CAPTURE registrations below make that first call during static initialisation.
  static Fixture f(0);
  return f;
}
Fixture& WithPictures() {
  static Fixture f(10);
  return f;
}

void ReadAndSplitLines(benchmark::State& st, Fixture& fx) {
  for (auto _ : st) {
    QFile f(fx.path);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    const QByteArray bytes = f.readAll();
    std::vector<QByteArrayView> lines;
    // The capacity guess assumes about 16 bytes per line.
    lines.reserve(static_cast<size_t>(bytes.size() / 16));
    qsizetype start = 0;
    // Splits on '\n' only. Any '\r' stays in the line, and text after the last newline is not
    // collected.
    for (qsizetype i = bytes.indexOf('\n'); i >= 0; i = bytes.indexOf('\n', start)) {
      lines.emplace_back(bytes.constData() + start, i - start);
      start = i + 1;
    }
    benchmark::DoNotOptimize(lines.data());
  }
  st.SetBytesProcessed(st.iterations() * fx.bytes.size());
}

void Load(benchmark::State& st, Fixture& fx) {
  for (auto _ : st) {
    stScena scene;
    FormulaGrid rows;
    EditorState state;
    if (!LoadShemaFile(fx.path, scene, rows, state)) std::abort();
    benchmark::DoNotOptimize(scene.Figures.data());
  }
  st.SetBytesProcessed(st.iterations() * fx.bytes.size());
}

void WriteBytesAtomic(benchmark::State& st, Fixture& fx) {
  for (auto _ : st) {
    // QSaveFile writes to a temporary file and commit replaces the target. This is the same
    // write-and-replace cost that Save has to pay.
    QSaveFile f(fx.outPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(fx.bytes) != fx.bytes.size() || !f.commit()) std::abort();
  }
  st.SetBytesProcessed(st.iterations() * fx.bytes.size());
}

void Save(benchmark::State& st, Fixture& fx) {
  for (auto _ : st)
    if (!SaveShemaFile(fx.outPath, fx.scene, fx.rows, fx.state)) std::abort();
  // Throughput counts the fixture's file size. The output is taken to be the same bytes the
  // constructor wrote.
  st.SetBytesProcessed(st.iterations() * fx.bytes.size());
}

BENCHMARK_CAPTURE(ReadAndSplitLines, Plain, Plain())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, Plain, Plain())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteBytesAtomic, Plain, Plain())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, Plain, Plain())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAndSplitLines, Pictures, WithPictures())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Load, Pictures, WithPictures())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WriteBytesAtomic, Pictures, WithPictures())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Save, Pictures, WithPictures())->Unit(benchmark::kMillisecond);

// The hexadecimal text of one 640 x 480 picture value, decoded and encoded; throughput counts hex.
QByteArray PictureBmp() {
  // One figure, no curves and one picture make figure 0 the picture. Its value is read back from
  // section FIG_1, key Bitmap.
  const stScena scene = MakeScene(1, 0, 1);
  IniDocument doc;
  EditorState state;
  if (!BuildSchemeDocument(scene, {}, state, doc)) std::abort();
  QByteArray bmp;
  doc.BinaryValue(QStringLiteral("FIG_1"), QStringLiteral("Bitmap"), bmp);
  // An empty result means the key was absent or unreadable, so the decode benchmark would measure
  // nothing.
  if (bmp.isEmpty()) std::abort();
  return bmp;
}

void HexDecode(benchmark::State& st) {
  // Encoding happens once outside the loop, so only decoding is timed.
  const QString hex = EncodeHex(PictureBmp());
  for (auto _ : st) {
    QByteArray out;
    if (!DecodeHex(hex, out)) std::abort();
    benchmark::DoNotOptimize(out.data());
  }
  st.SetBytesProcessed(st.iterations() * hex.size());
}

void HexEncode(benchmark::State& st) {
  const QByteArray bmp = PictureBmp();
  for (auto _ : st) {
    const QString hex = EncodeHex(bmp);
    benchmark::DoNotOptimize(hex.data());
  }
  // Two hex characters per byte means both hex benchmarks report the same unit.
  st.SetBytesProcessed(st.iterations() * bmp.size() * 2);
}

BENCHMARK(HexDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(HexEncode)->Unit(benchmark::kMillisecond);

// What one-value-per-call profile access costs: every key of a 100-figure scheme written by its own
// call, each of which reads and rewrites the whole file.
void KeyByKeySave100(benchmark::State& st) {
  // 100 figures with 5 curves gives a curve stride of 20, so figures 0, 20, 40, 60 and 80 carry
  // points.
  const stScena scene = MakeScene(100, 5, 0);
  const FormulaGrid rows = MakeRows(10);
  EditorState state;
  IniDocument doc;
  if (!BuildSchemeDocument(scene, rows, state, doc)) std::abort();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("keys.kvn"));
  const ZIniFile ini;
  for (auto _ : st) {
    // Removing the file makes every iteration start empty and grow the file key by key.
    QFile::remove(path);
    for (const QString& section : doc.SectionNames())
      for (const QString& key : doc.KeyNames(section))
        if (!ini.Write(path, section, key, ZIniFile::String, *doc.Value(section, key), 0, 0, false, false))
          std::abort();
  }
}

// This is the counterpart of KeyByKeySave100: the same scene and rows, written by one save per
// iteration.
void OnePassSave100(benchmark::State& st) {
  const stScena scene = MakeScene(100, 5, 0);
  const FormulaGrid rows = MakeRows(10);
  EditorState state;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("once.kvn"));
  for (auto _ : st)
    if (!SaveShemaFile(path, scene, rows, state)) std::abort();
}

// The key-by-key run is fixed at three iterations, while the one-pass run lets the library choose
// its count.
BENCHMARK(KeyByKeySave100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OnePassSave100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan

// BENCHMARK_MAIN supplies main. No QApplication is created for these benchmarks.
BENCHMARK_MAIN();
