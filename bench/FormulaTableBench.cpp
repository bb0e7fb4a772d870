// One recalculation pass of the formula table: 100 formula rows over 500 named figures, each row
// using five measure names and two other rows. The indexed substitution is measured against the
// literal pair-by-pair application of the same rules, which the tests hold it equal to. Then one
// keystroke in tables of 1,000 and 10,000 rows, recalculated whole and by dependency.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "FormulaSchemes.h"
#include "formula/FormulaTable.h"
#include "formula/LiteralSubstitution.h"

namespace {

using namespace korvan;

struct Table {
  EditorState state;
  std::vector<stFigure> figures;
  FormulaGrid rows;
};

Table MakeTable(int figureCount, int rowCount, bool lonelyFirst = false) {
  Table t;
  stScena scene;
  bench::MakeFormulaScheme(scene, t.rows, QString(), figureCount, rowCount, lonelyFirst);
  t.figures = std::move(scene.Figures);
  return t;
}

void BM_RecalculateAll(benchmark::State& s) {
  Table t = MakeTable(static_cast<int>(s.range(0)), static_cast<int>(s.range(1)));
  FormulaTableState table;
  for (auto _ : s) {
    RecalculateAll(t.rows, false, t.figures, t.state, table);
    benchmark::DoNotOptimize(t.rows);
  }
  s.counters["rows"] = static_cast<double>(t.rows.size());
}
BENCHMARK(BM_RecalculateAll)->Args({500, 100})->Args({2000, 400})->Unit(benchmark::kMillisecond);

void BM_RecalculateAllLiteral(benchmark::State& s) {
  Table t = MakeTable(static_cast<int>(s.range(0)), static_cast<int>(s.range(1)));
  for (auto _ : s) {
    literal::RecalculateAll(t.rows, t.figures, t.state);
    benchmark::DoNotOptimize(t.rows);
  }
}
BENCHMARK(BM_RecalculateAllLiteral)->Args({500, 100})->Unit(benchmark::kMillisecond);

// One keystroke in the formula of the first row, which only the last row uses, over 500 figures:
// "2" typed at the end of the text or taken back, then the table recalculated as the window does.
void BM_KeystrokeFullPass(benchmark::State& s) {
  Table t = MakeTable(500, static_cast<int>(s.range(0)), true);
  FormulaTableState table;
  RecalculateAll(t.rows, false, t.figures, t.state, table);
  if (t.rows[0][2].isEmpty() || t.rows.back()[2].isEmpty()) std::abort();  // every value a number
  const QString typed = t.rows[0][1];
  std::int64_t i = 0;
  for (auto _ : s) {
    t.rows[0][1] = i++ % 2 ? typed : typed + QLatin1Char('2');
    RecalculateAll(t.rows, false, t.figures, t.state, table);
    benchmark::DoNotOptimize(t.rows);
  }
  s.counters["rows"] = static_cast<double>(t.rows.size());
}
BENCHMARK(BM_KeystrokeFullPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same keystroke recalculated by dependency: the first row and the last one computed again.
void BM_KeystrokeByDependency(benchmark::State& s) {
  Table t = MakeTable(500, static_cast<int>(s.range(0)), true);
  FormulaTableState table;
  FormulaRecalculator recalc;
  recalc.RecalculateAll(t.rows, false, t.figures, t.state, table);
  if (t.rows[0][2].isEmpty() || t.rows.back()[2].isEmpty()) std::abort();
  const QString typed = t.rows[0][1];
  std::int64_t i = 0;
  for (auto _ : s) {
    t.rows[0][1] = i++ % 2 ? typed : typed + QLatin1Char('2');
    recalc.RecalculateAfterTextEdit(t.rows, 0, t.figures, t.state, table);
    benchmark::DoNotOptimize(t.rows);
  }
  if (recalc.LastWasFull() || recalc.LastComputed() != 2) std::abort();
  s.counters["rows"] = static_cast<double>(t.rows.size());
}
BENCHMARK(BM_KeystrokeByDependency)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The pieces of one pass: building the name table, and substituting one row's text.
void BM_BuildNames(benchmark::State& s) {
  const Table t = MakeTable(500, 100);
  for (auto _ : s) {
    FormulaNames names(t.figures, t.rows, t.state);
    benchmark::DoNotOptimize(&names);
  }
}
BENCHMARK(BM_BuildNames)->Unit(benchmark::kMicrosecond);

void BM_ReplaceOneText(benchmark::State& s) {
  const Table t = MakeTable(500, 100);
  const FormulaNames names(t.figures, t.rows, t.state);
  for (auto _ : s) benchmark::DoNotOptimize(names.Replace(t.rows[50][1]));
}
BENCHMARK(BM_ReplaceOneText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
