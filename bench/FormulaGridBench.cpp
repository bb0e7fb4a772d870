// One keystroke in a formula cell of the real window (offscreen): the grid's SetEditText handler
// stores the text, recomputes every formula (100 rows over 500 named figures, each row using five
// measure names and two other rows), writes the value cells that changed and refreshes the command
// states. BM_FormulaKeystroke times that handler path without the event loop;
// BM_FormulaKeystrokeRepaint adds the synchronous repaint of the grid and the status line that
// follows it, every visible name cell checked for the red mark. The argument 1 runs the window as
// the estimate program starts it, with three other schemes in the folder whose names each check
// must also consult.

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "app/formula/FormulaGrid.h"
#include "app/KorvanForm.h"
#include "model/SchemeFile.h"
#include "FormulaSchemes.h"
#include "QtBenchMain.h"

namespace korvan {
namespace {

constexpr int kFigures = 500;
constexpr int kRows = 100;


struct FormulaWindow {
  QTemporaryDir exe, user, schemes;
  std::unique_ptr<TKorvanForm1> form;
  FormulaStringGrid* grid = nullptr;
  QString typed;  // the text of the cell being typed, without its last key

  explicit FormulaWindow(bool linked, int rowCount = kRows, bool lonelyFirst = false) {
    const QString folder = schemes.path() + QLatin1Char('/');
    EditorState state;
    {
      stScena scene;
      FormulaGrid rows;
      bench::MakeFormulaScheme(scene, rows, QString(), kFigures, rowCount, lonelyFirst);
      state.ImageWidth = scene.ImageWidth;
      state.ImageHeight = scene.ImageHeight;
      if (!SaveShemaFile(folder + QStringLiteral("А.kvn"), scene, rows, state)) std::abort();
    }
    if (linked)
      for (const QString& other : {QStringLiteral("Б"), QStringLiteral("В"), QStringLiteral("Г")}) {
        stScena scene;
        FormulaGrid rows;
        bench::MakeFormulaScheme(scene, rows, other, kFigures, kRows);
        if (!SaveShemaFile(folder + other + QStringLiteral(".kvn"), scene, rows, state)) std::abort();
      }
    TKorvanForm1::Environment env;
    env.executableDir = exe.path();
    env.userDataDir = user.path();
    env.arguments = {folder + QLatin1Char('?') + (linked ? folder + QStringLiteral("exchange.ini") : QString())};
    form = std::make_unique<TKorvanForm1>(env);
    form->FormCreate();
    form->show();
    form->activateWindow();
    while (!form->isActiveWindow()) QApplication::processEvents(QEventLoop::AllEvents, 5);
    grid = form->FormulaGridWidget();
    // A grid tall enough to show twenty-odd rows, each name cell checked at every paint.
    grid->setMinimumHeight(420);
    form->resize(1280, 1400);
    QApplication::processEvents();
    if (grid->rowCount() != rowCount || form->Document().Scene().Figures.size() != kFigures) {
      fprintf(stderr, "loaded %d rows, %d figures\n", grid->rowCount(), int(form->Document().Scene().Figures.size()));
      std::abort();
    }
    // The formula cell of the first row is being typed in.
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    grid->ShowEditor();
    QApplication::processEvents();
    typed = grid->CellText(0, 1);
    // The first keystroke recomputes every row (the window keeps no dependencies from the load);
    // the later ones recompute the rows that depend on the first, and every value is a number.
    Keystroke(1);
    if (!grid->EditorShown() || grid->CellText(0, 2).isEmpty()) {
      fprintf(stderr, "editor %d value \"%s\"\n", grid->EditorShown(), qPrintable(grid->CellText(0, 2)));
      std::abort();
    }
  }

  // One key: "2" typed at the end, or taken back by the next call, so the value changes every time.
  void Keystroke(std::int64_t i) {
    form->FormulaStringGrid1SetEditText(0, 1, i % 2 ? typed : typed + QLatin1Char('2'));
  }
};

void BM_FormulaKeystroke(benchmark::State& st) {
  FormulaWindow w(st.range(0) != 0);
  std::int64_t i = 0;
  for (auto _ : st) w.Keystroke(i++);
  st.counters["figures"] = kFigures;
  st.counters["rows"] = kRows;
}
BENCHMARK(BM_FormulaKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FormulaKeystrokeRepaint(benchmark::State& st) {
  FormulaWindow w(st.range(0) != 0);
  auto* status = w.form->findChild<QLabel*>(QStringLiteral("FormulaPanel1"));
  std::int64_t i = 0;
  for (auto _ : st) {
    w.Keystroke(i++);
    w.grid->viewport()->repaint();
    status->repaint();
  }
  const int last = w.grid->rowAt(w.grid->viewport()->height() - 1);
  st.counters["visible_rows"] = (last < 0 ? w.grid->rowCount() - 1 : last) - w.grid->rowAt(0) + 1;
  st.counters["figures"] = kFigures;
  st.counters["rows"] = kRows;
}
BENCHMARK(BM_FormulaKeystrokeRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The keystroke in a row only one other row uses, in tables of 1,000 and 10,000 rows: what it
// costs should follow the rows it changes, not the size of the table.
void BM_FormulaKeystrokeFewDependents(benchmark::State& st) {
  const int rowCount = static_cast<int>(st.range(0));
  FormulaWindow w(false, rowCount, true);
  std::int64_t i = 0;
  for (auto _ : st) w.Keystroke(i++);
  st.counters["rows"] = rowCount;
}
BENCHMARK(BM_FormulaKeystrokeFewDependents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) { return korvan::RunQtBenchmarks<QApplication>(argc, argv); }
