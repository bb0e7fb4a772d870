// The cost of the caret blink while a figure's text is edited in place: every 50 ms tick repaints
// the whole scene and the canvas. The window holds 1,000 mixed figures (every kind, a third with
// text, half with dimension lines) and edits the text of one rectangle.
// BM_BlinkTick times one tick (the timer's handler and the canvas repaint it causes);
// BM_BlinkAt20Hz lets the real timer run for three seconds and reports the process CPU time over
// the wall time, the share of one core the blink takes.

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <random>

#include "app/KorvanForm.h"
#include "QtBenchMain.h"

namespace korvan {
namespace {

constexpr int kFigures = 1000;

stScena MakeScene(int w, int h) {
  std::mt19937 rng(777);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* const words[] = {"стена", "окно", "дверь", "проём", "кухня", "комната", "пол", "потолок", "Wall"};
  QImage picture(16, 12, QImage::Format_RGB32);
  picture.fill(qRgb(40, 120, 200));
  stScena scene;
  scene.ImageWidth = w;
  scene.ImageHeight = h;
  for (int i = 0; i < kFigures; ++i) {
    stFigure f;
    const int slot = i % 6;
    const FigureKind kind = slot == 0   ? FigureKind::Rectangle
                            : slot == 3 ? (i / 6) % 2 ? FigureKind::Table : FigureKind::Text
                                        : static_cast<FigureKind>(1 + (i / 6) % 14);
    f.Vid = static_cast<std::uint8_t>(kind);
    f.VidFill = static_cast<std::uint8_t>((i / 2) % 2);
    const int fw = pick(30, 180), fh = pick(30, 140);
    f.X0 = pick(10, w - fw - 60);
    f.Y0 = pick(10, h - fh - 60);
    f.X1 = f.X0 + fw;
    f.Y1 = f.Y0 + fh;
    f.PenColor = static_cast<ColorRef>(pick(0, 0x7F7F7F));
    f.PenWidth = i % 5 == 0 ? 2 : 1;
    f.BrushColor = static_cast<ColorRef>(pick(0x404040, 0xFFFFFF));
    f.BrushStyle = static_cast<std::uint8_t>(i % 4 == 0 ? pick(2, 7) : 0);
    f.ShowStrelki = slot == 0 || slot == 2 || slot == 4;
    f.Width = pick(1, 900) / 100.0;
    f.Height = pick(1, 500) / 100.0;
    f.Font.Name = QStringLiteral("Arial");
    f.Font.Size = 10;
    if (slot == 0 || slot == 3) {
      QStringList text;
      for (int k = pick(2, 9); k > 0; --k) text.append(QString::fromUtf8(words[pick(0, 8)]));
      f.Text = text.join(QLatin1Char(' '));
    }
    if (kind == FigureKind::Picture || kind == FigureKind::Photo) f.Picture = picture;
    if (kind == FigureKind::Curve)
      for (int k = 0; k < 20; ++k) f.Points.emplace_back(f.X0 + k * fw / 20, f.Y0 + pick(0, fh));
    f.Name = QStringLiteral("Фигура_%1").arg(i + 1);
    scene.Figures.push_back(std::move(f));
  }
  return scene;
}

struct EditingWindow {
  QTemporaryDir exe, user, schemes;
  std::unique_ptr<TKorvanForm1> form;

  EditingWindow() {
    TKorvanForm1::Environment env;
    env.executableDir = exe.path();
    env.userDataDir = user.path();
    env.arguments = {schemes.path() + QStringLiteral("/?")};
    form = std::make_unique<TKorvanForm1>(env);
    form->FormCreate();
    form->Document().State().ImageWidth = 1280;
    form->Document().State().ImageHeight = 1024;
    form->ResizeSceneBitmap();
    form->Document().Change(SchemeChange::None,
                            [](stScena& scene, FormulaGrid&) { scene = MakeScene(1280, 1024); });
    form->show();
    form->activateWindow();
    while (!form->isActiveWindow()) QApplication::processEvents(QEventLoop::AllEvents, 5);
    // The text of the first rectangle is being typed: selected, keyboard on the canvas, caret on.
    form->Document().Change(SchemeChange::None,
                            [](stScena& scene, FormulaGrid&) { scene.Figures[0].Selected = true; });
    form->RedrawScene(1);
    form->ShowFigureProperties(0);
    form->findChild<QLineEdit*>(QStringLiteral("PaintBoxFocusEdit1"))->setFocus();
    form->StartTextEditing();
    QApplication::processEvents();
    if (!form->TextEditingActive()) std::abort();
  }
};

void BM_BlinkTick(benchmark::State& st) {
  EditingWindow w;
  // Only the ticks the loop makes count.
  w.form->Timer1->setInterval(3600 * 1000);
  for (auto _ : st) {
    w.form->Timer1Timer();
    QApplication::processEvents();  // the canvas repaint the tick asked for
  }
  st.counters["figures"] = kFigures;
}
BENCHMARK(BM_BlinkTick)->Unit(benchmark::kMillisecond);

void BM_BlinkAt20Hz(benchmark::State& st) {
  EditingWindow w;
  for (auto _ : st) {
    const std::clock_t cpu0 = std::clock();
    const auto wall0 = std::chrono::steady_clock::now();
    QTimer stop;
    stop.setSingleShot(true);
    QEventLoop loop;
    QObject::connect(&stop, &QTimer::timeout, &loop, &QEventLoop::quit);
    stop.start(3000);
    loop.exec();
    const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    st.counters["core_share_percent"] = 100.0 * cpu / wall;
  }
}
BENCHMARK(BM_BlinkAt20Hz)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) { return korvan::RunQtBenchmarks<QApplication>(argc, argv); }
