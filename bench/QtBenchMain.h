#pragma once
// The main() of a benchmark that needs a Qt application object: App is QGuiApplication for the
// painter, QApplication for the window. Offscreen unless the caller chose a platform.

#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace korvan {

template <typename App>
int RunQtBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  App app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace korvan
