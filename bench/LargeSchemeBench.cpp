// Opening a 100,000-figure scheme: the window from the launch of its process to the first painted
// canvas, against `korvan-cli report` of the same file, each in fresh processes; and the memory
// the open scheme holds once the first frame is painted, against the file's size.
//
// The program has three faces:
//   korvan_bench_large_scheme generate DIR   writes DIR/Большая схема.kvn and prints its size
//   korvan_bench_large_scheme window DIR     (child) the window over the scheme folder DIR; prints
//                                            "painted MS RSS_BEFORE_KB RSS_FRAME_KB" at its first
//                                            frame, then "rest RSS_KB" half a second later
//   korvan_bench_large_scheme [--benchmark_...] --scheme_dir=DIR
//       BM_Report: `korvan-cli report FILE` (output to /dev/null) from start to exit;
//       BM_WindowToFirstFrame: the child above from its start to its "painted" line.
// Both are timed by this parent over whole fresh processes, so loading the program, Qt's start
// and the scheme's read are in both. Memory of the child: VmRSS at the first frame minus VmRSS
// just before FormCreate opens the scheme (the window built, nothing read yet).

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "PaintWatch.h"
#include "app/KorvanForm.h"
#include "model/EditorState.h"
#include "model/SchemeFile.h"

namespace korvan {
namespace {

const QString kSchemeName = QStringLiteral("Большая схема.kvn");
constexpr int kFigures = 100000;
constexpr int kFormulaRows = 60;

// VmRSS of this process in kB.
long ResidentKb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  std::fclose(f);
  return kb;
}

// A room plan of the size of a whole building's estimate: walls, openings and furniture of every
// drawable kind, named by what they are, with typed measures on most, texts on some, dimension
// lines on about a third, a few curves, and formula rows over the figures' measures.
void WriteLargeScheme(const QString& path) {
  std::mt19937 rng(20261213);
  const FigureKind kinds[] = {FigureKind::Rectangle, FigureKind::Line,      FigureKind::Rectangle,
                              FigureKind::Ellipse,   FigureKind::RoundRect, FigureKind::Triangle,
                              FigureKind::SquareTriangle, FigureKind::Romb, FigureKind::Strelka,
                              FigureKind::DoubleStrelka,  FigureKind::Text, FigureKind::Line};
  const QString names[] = {QStringLiteral("Стена"), QStringLiteral("Окно"), QStringLiteral("Дверь"),
                           QStringLiteral("Пол"), QStringLiteral("Откос"), QStringLiteral("Плинтус")};
  const QString texts[] = {QStringLiteral("Стена несущая, кирпич"), QStringLiteral("Окно ПВХ 2 створки"),
                           QStringLiteral("Дверь межкомнатная"), QStringLiteral("Ламинат, 32 класс")};
  EditorState state;
  stScena scene;
  std::uniform_int_distribution<int> x(0, state.ImageWidth - 120), y(0, state.ImageHeight - 90), size(8, 110);
  for (int i = 1; i <= kFigures; ++i) {
    stFigure f;
    f.Guid = QStringLiteral("%1-4B2C-4D3E-8F90-%2").arg(0x10000000 + i, 8, 16).arg(i, 12, 10, QLatin1Char('0')).toUpper();
    if (i % 9 == 0) f.GuidParent = scene.Figures[static_cast<size_t>(i - 2)].Guid;
    f.Name = names[i % 6] + QStringLiteral("_%1").arg(i);
    f.Vid = static_cast<std::uint8_t>(i % 500 == 0 ? FigureKind::Curve : kinds[i % 12]);
    f.VidFill = i % 4 == 0;
    f.X0 = x(rng);
    f.Y0 = y(rng);
    f.X1 = f.X0 + size(rng);
    f.Y1 = f.Y0 + size(rng);
    if (f.Is(FigureKind::Text) || i % 7 == 0) f.Text = texts[i % 4];
    f.ShowStrelki = i % 3 == 0;
    f.VidStrelkaLineLengthHor = i % 3 == 0 ? 1 : 0;
    f.StrelkaLineLengthHor = 12;
    f.VidStrelkaLineLengthVer = i % 6 == 0 ? 2 : 0;
    f.StrelkaLineLengthVer = 12;
    f.PenColor = 0x101010u * static_cast<unsigned>(i % 9);
    f.BrushColor = 0xF0E0D0;
    f.BrushStyle = static_cast<std::uint8_t>(i % 8 == 0 ? 2 : 1);
    f.Font.Name = QStringLiteral("Arial");
    if (i % 10 != 0) {
      f.Width = 0.25 * (1 + i % 40);
      f.Height = i % 3 == 0 ? 2.7 : 0;
    }
    if (f.Is(FigureKind::Curve))
      for (int p = 0; p < 40; ++p) f.Points.emplace_back(f.X0 + p * 2, f.Y0 + (p * 7) % 50);
    scene.Figures.push_back(std::move(f));
  }
  const char* measures[] = {"_Площадь", "_Периметр", "_Длина", "_Высота"};
  std::uniform_int_distribution<int> figure(1, kFigures), measure(0, 3);
  FormulaGrid rows;
  for (int r = 1; r <= kFormulaRows; ++r) {
    QString text;
    for (int k = 0; k < 4; ++k) {
      const int n = figure(rng);
      if (k) text += k % 2 ? QStringLiteral("+") : QStringLiteral("*2+");
      text += names[n % 6] + QStringLiteral("_%1").arg(n) + QString::fromUtf8(measures[measure(rng)]);
    }
    if (r > 1) text += QStringLiteral("+Итог_%1/10").arg(r - 1);
    rows.append(QStringList{QStringLiteral("Итог_%1").arg(r), text, QString()});
  }
  QString problem;
  if (!SaveShemaFile(path, scene, rows, state, &problem)) {
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(problem));
    std::exit(2);
  }
}


// The child: the window over dir, as StartupBench builds it.
int RunWindow(const QString& dir) {
  QElapsedTimer sinceMain;
  sinceMain.start();
  QTemporaryDir exe, user;
  if (!exe.isValid() || !user.isValid()) return 3;
  TKorvanForm1::Environment env;
  env.executableDir = exe.path();
  env.userDataDir = user.path();
  env.arguments = {dir + QStringLiteral("/?")};
  auto form = std::make_unique<TKorvanForm1>(env);
  auto* canvas = form->findChild<QWidget*>(QStringLiteral("PaintBox1"));
  if (!canvas) return 4;
  PaintWatch watch;
  canvas->installEventFilter(&watch);
  const long before = ResidentKb();
  const qint64 built = sinceMain.elapsed();
  form->FormCreate();
  const qint64 opened = sinceMain.elapsed();
  form->show();
  const qint64 shown = sinceMain.elapsed();
  while (!watch.painted) QApplication::processEvents(QEventLoop::AllEvents, 5);
  const long frame = ResidentKb();
  // Where the time went, for profiling; the parent reads stdout only.
  std::fprintf(stderr, "window built %lld ms, scheme opened %lld ms, shown %lld ms, painted %lld ms\n",
               static_cast<long long>(built), static_cast<long long>(opened), static_cast<long long>(shown),
               static_cast<long long>(sinceMain.elapsed()));
  std::printf("painted %lld %ld %ld\n", static_cast<long long>(sinceMain.elapsed()), before, frame);
  std::fflush(stdout);
  QElapsedTimer rest;
  rest.start();
  while (rest.elapsed() < 500) QApplication::processEvents(QEventLoop::AllEvents, 50);
  std::printf("rest %ld\n", ResidentKb());
  std::fflush(stdout);
  // The teardown of the scheme is no part of what is measured.
  std::_Exit(0);
}

QString gSchemeDir;
QString gSelf;

QString SchemePath() { return gSchemeDir + QLatin1Char('/') + kSchemeName; }

void BM_Report(benchmark::State& st) {
  for (auto _ : st) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral(KORVAN_CLI_PATH), {QStringLiteral("report"), SchemePath()});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
      st.SkipWithError("korvan-cli report failed");
      return;
    }
    st.SetIterationTime(t.nsecsElapsed() * 1e-9);
  }
  st.counters["file_MB"] = QFileInfo(SchemePath()).size() / 1e6;
}
BENCHMARK(BM_Report)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WindowToFirstFrame(benchmark::State& st) {
  const double fileKb = QFileInfo(SchemePath()).size() / 1024.0;
  for (auto _ : st) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(gSelf, {QStringLiteral("window"), gSchemeDir});
    QByteArray out;
    while (!out.contains('\n') && p.state() != QProcess::NotRunning) {
      p.waitForReadyRead(100);
      out += p.readAllStandardOutput();
    }
    const double seconds = t.nsecsElapsed() * 1e-9;
    out += p.readAllStandardOutput();
    if (!p.waitForFinished(60000)) p.kill();
    out += p.readAllStandardOutput();
    long ms = 0, before = 0, frame = 0, rest = 0;
    if (std::sscanf(out.constData(), "painted %ld %ld %ld\nrest %ld", &ms, &before, &frame, &rest) != 4) {
      st.SkipWithError(("window child failed: " + out.toStdString() + p.readAllStandardError().toStdString()).c_str());
      return;
    }
    st.SetIterationTime(seconds);
    st.counters["in_child_ms"] = double(ms);
    st.counters["rss_before_MB"] = before / 1024.0;
    st.counters["rss_frame_MB"] = frame / 1024.0;
    st.counters["rss_rest_MB"] = rest / 1024.0;
    st.counters["scheme_rss_per_file"] = (frame - before) / fileKb;
    st.counters["scheme_rest_rss_per_file"] = (rest - before) / fileKb;
  }
}
BENCHMARK(BM_WindowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "generate") == 0) {
    QCoreApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + korvan::kSchemeName;
    korvan::WriteLargeScheme(path);
    std::printf("%s %lld bytes\n", qPrintable(path), static_cast<long long>(QFileInfo(path).size()));
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "window") == 0) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return korvan::RunWindow(QString::fromLocal8Bit(argv[2]));
  }
  QCoreApplication app(argc, argv);
  korvan::gSelf = QCoreApplication::applicationFilePath();
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--scheme_dir=", 13) == 0) {
      korvan::gSchemeDir = QString::fromLocal8Bit(argv[i] + 13);
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  if (korvan::gSchemeDir.isEmpty() || !QFileInfo::exists(korvan::SchemePath())) {
    std::fprintf(stderr, "usage: %s --scheme_dir=DIR [benchmark flags]  (DIR made by: %s generate DIR)\n", argv[0],
                 argv[0]);
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
