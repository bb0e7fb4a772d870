// Start-up to the first painted frame: the main window built over the sample scheme folder, the
// first scheme opened, the window shown and the canvas painted once.
// BM_FirstFrameInFreshProcess runs once and counts from the start of main(), so it includes
// QApplication, the platform plugin and the first font look-ups; run the program several times
// (bench/run_startup_bench.sh does) for its spread. BM_WindowToFirstFrame repeats the window part
// in a warm process.

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "PaintWatch.h"
#include "app/KorvanForm.h"

namespace korvan {
namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point processStart;


// The sample schemes copied into a scratch folder, so the window's files land there.
struct SampleFolder {
  QTemporaryDir exe, user;
  QString schemes;
  SampleFolder() {
    if (!exe.isValid() || !user.isValid()) std::abort();
    schemes = exe.filePath(QStringLiteral("Sample"));
    QDir().mkpath(schemes);
    const QDir from(QStringLiteral(KORVAN_SAMPLES_DIR));
    for (const QString& name : from.entryList({QStringLiteral("*.kvn")}, QDir::Files))
      if (!QFile::copy(from.filePath(name), schemes + QLatin1Char('/') + name)) std::abort();
    if (QDir(schemes).isEmpty()) std::abort();
  }
};

SampleFolder& Samples() {
  static SampleFolder s;
  return s;
}

// Builds, opens, shows and waits for the first painted canvas; returns when it has been painted.
std::unique_ptr<TKorvanForm1> StartToFirstFrame() {
  TKorvanForm1::Environment env;
  env.executableDir = Samples().exe.path();
  env.userDataDir = Samples().user.path();
  env.arguments = {Samples().schemes + QStringLiteral("/?")};
  auto form = std::make_unique<TKorvanForm1>(env);
  auto* canvas = form->findChild<QWidget*>(QStringLiteral("PaintBox1"));
  if (!canvas) std::abort();
  PaintWatch watch;
  canvas->installEventFilter(&watch);
  form->FormCreate();
  form->show();
  while (!watch.painted) QApplication::processEvents(QEventLoop::AllEvents, 5);
  canvas->removeEventFilter(&watch);
  return form;
}

void BM_FirstFrameInFreshProcess(benchmark::State& st) {
  for (auto _ : st) {
    auto form = StartToFirstFrame();
    st.SetIterationTime(std::chrono::duration<double>(Clock::now() - processStart).count());
    form->hide();
  }
}
BENCHMARK(BM_FirstFrameInFreshProcess)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowToFirstFrame(benchmark::State& st) {
  for (auto _ : st) {
    const auto t0 = Clock::now();
    auto form = StartToFirstFrame();
    st.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    form->hide();
    st.PauseTiming();
    form.reset();
    QApplication::processEvents();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_WindowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) {
  korvan::processStart = korvan::Clock::now();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
