// Commands that add or remove figures, through the real window (offscreen), on a scheme of N
// rectangles of 20-150 x 20-100 pixels over a 3000 x 2000 sheet, half with dimension lines.
//
// BM_WindowDrawAndDelete/N: a rectangle drawn with the mouse, the drawing undone and redone, the
// rectangle deleted, five times; the counters are the mean milliseconds of the press, the move, the
// release (the dialog-free end of a drawing), the undo, the redo and the deletion, each with the
// events it posts, and the first press alone (the first step after opening: its snapshot has no
// earlier one to share with, and the list grows past the room it was read into).
// BM_WindowSelectAllDeleteUndo/N: "Выделить все", then the delete command (which removes the first
// selected figure) and its undo; the counters are the mean milliseconds of each.

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>

#include "app/KorvanForm.h"
#include "model/SchemeFile.h"
#include "QtBenchMain.h"

namespace korvan {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct CommandWindow {
  QTemporaryDir exe, user, schemes;
  std::unique_ptr<TKorvanForm1> form;
  QWidget* canvas = nullptr;

  explicit CommandWindow(int count) {
    const QString folder = schemes.path() + QLatin1Char('/');
    stScena scene;
    scene.ImageWidth = 3000;
    scene.ImageHeight = 2000;
    std::mt19937 rng(5);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < count; ++i) {
      stFigure f;
      f.Vid = static_cast<std::uint8_t>(FigureKind::Rectangle);
      f.Guid = QStringLiteral("00000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0'));
      f.Name = QStringLiteral("Фигура_%1").arg(i + 1);
      f.X0 = pick(10, 2800);
      f.Y0 = pick(10, 1880);
      f.X1 = f.X0 + pick(20, 150);
      f.Y1 = f.Y0 + pick(20, 100);
      f.ShowStrelki = i % 2 == 0;
      scene.Figures.push_back(f);
    }
    EditorState state;
    state.ImageWidth = scene.ImageWidth;
    state.ImageHeight = scene.ImageHeight;
    if (!SaveShemaFile(folder + QStringLiteral("А.kvn"), scene, FormulaGrid(), state)) std::abort();
    TKorvanForm1::Environment env;
    env.executableDir = exe.path();
    env.userDataDir = user.path();
    env.arguments = {folder + QLatin1Char('?')};
    form = std::make_unique<TKorvanForm1>(env);
    form->FormCreate();
    form->show();
    form->activateWindow();
    while (!form->isActiveWindow()) QApplication::processEvents(QEventLoop::AllEvents, 5);
    // A large scheme paints what the canvas shows first and the rest right after.
    for (int i = 0; i < 50; ++i) QApplication::processEvents();
    canvas = form->findChild<QWidget*>(QStringLiteral("PaintBox1"));
    if (canvas == nullptr || form->Document().Figures().size() != static_cast<std::size_t>(count)) std::abort();
  }
};

void BM_WindowDrawAndDelete(benchmark::State& state) {
  CommandWindow w(static_cast<int>(state.range(0)));
  const std::size_t count = w.form->Document().Figures().size();
  double press = 0, firstPress = 0, move = 0, release = 0, undo = 0, redo = 0, remove = 0;
  int rounds = 0;
  for (auto _ : state) {
    for (int k = 0; k < 5; ++k, ++rounds) {
      w.form->findChild<QToolButton*>(QStringLiteral("RectSpeedButton1"))->click();
      QApplication::processEvents();
      const Clock::time_point t0 = Clock::now();
      QTest::mousePress(w.canvas, Qt::LeftButton, {}, QPoint(100 + k, 100));
      QApplication::processEvents();
      const Clock::time_point t1 = Clock::now();
      QTest::mouseMove(w.canvas, QPoint(160 + k, 150));
      QApplication::processEvents();
      const Clock::time_point t2 = Clock::now();
      QTest::mouseRelease(w.canvas, Qt::LeftButton, {}, QPoint(200 + k, 170));
      QApplication::processEvents();
      const Clock::time_point t3 = Clock::now();
      if (w.form->Document().Figures().size() != count + 1) state.SkipWithError("no rectangle was drawn");
      w.form->UndoSpeedButton1Click();
      QApplication::processEvents();
      const Clock::time_point t4 = Clock::now();
      if (w.form->Document().Figures().size() != count) state.SkipWithError("the drawing was not undone");
      w.form->RedoSpeedButton1Click();
      QApplication::processEvents();
      const Clock::time_point t5 = Clock::now();
      if (w.form->Document().Figures().size() != count + 1) state.SkipWithError("the drawing was not redone");
      w.form->DeleteFigureItem1Click();
      QApplication::processEvents();
      const Clock::time_point t6 = Clock::now();
      if (w.form->Document().Figures().size() != count) state.SkipWithError("the rectangle was not deleted");
      press += Milliseconds(t0, t1);
      if (rounds == 0) firstPress = Milliseconds(t0, t1);
      move += Milliseconds(t1, t2);
      release += Milliseconds(t2, t3);
      undo += Milliseconds(t3, t4);
      redo += Milliseconds(t4, t5);
      remove += Milliseconds(t5, t6);
    }
  }
  state.counters["press_ms"] = press / rounds;
  state.counters["first_press_ms"] = firstPress;
  state.counters["move_ms"] = move / rounds;
  state.counters["release_ms"] = release / rounds;
  state.counters["undo_ms"] = undo / rounds;
  state.counters["redo_ms"] = redo / rounds;
  state.counters["delete_ms"] = remove / rounds;
}
BENCHMARK(BM_WindowDrawAndDelete)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowSelectAllDeleteUndo(benchmark::State& state) {
  CommandWindow w(static_cast<int>(state.range(0)));
  const std::size_t count = w.form->Document().Figures().size();
  double selectAll = 0, remove = 0, undo = 0;
  int rounds = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    w.form->SelectAllItem1Click();
    QApplication::processEvents();
    const Clock::time_point t1 = Clock::now();
    w.form->DeleteFigureItem1Click();
    QApplication::processEvents();
    const Clock::time_point t2 = Clock::now();
    if (w.form->Document().Figures().size() != count - 1) state.SkipWithError("no figure was deleted");
    w.form->UndoSpeedButton1Click();
    QApplication::processEvents();
    const Clock::time_point t3 = Clock::now();
    if (w.form->Document().Figures().size() != count) state.SkipWithError("the undo did not bring the figures back");
    selectAll += Milliseconds(t0, t1);
    remove += Milliseconds(t1, t2);
    undo += Milliseconds(t2, t3);
    ++rounds;
  }
  state.counters["select_all_ms"] = selectAll / rounds;
  state.counters["delete_ms"] = remove / rounds;
  state.counters["undo_ms"] = undo / rounds;
}
BENCHMARK(BM_WindowSelectAllDeleteUndo)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) { return korvan::RunQtBenchmarks<QApplication>(argc, argv); }
