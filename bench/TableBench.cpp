// Table commands on the largest table the dialog makes (100 x 100 cells): the work of one mouse
// step of a border drag, and of the menu commands, each over the whole figure list.

#include <benchmark/benchmark.h>

#include "figures/TableCommands.h"

namespace korvan {
namespace {

NewFigureNames Names() {
  return [](int count) {
    QStringList out;
    for (int i = 0; i < count; ++i) out << QStringLiteral("Фигура_%1").arg(i);
    return out;
  };
}

std::vector<stFigure> Table(int side) {
  stFigure drawn;
  drawn.Guid = QStringLiteral("00000000-0000-4000-8000-000000000001");
  drawn.Vid = static_cast<std::uint8_t>(FigureKind::Table);
  drawn.X1 = 30 * side;
  drawn.Y1 = 20 * side;
  std::vector<stFigure> figures{drawn};
  TableSettings s;
  s.ColumnCount = side;
  s.RowCount = side;
  CreateTableCells(figures, 0, s, Names());
  return figures;
}

// The floor: one pass over the list touching every cell, as any command must at least do.
void BM_TouchEveryCell(benchmark::State& state) {
  std::vector<stFigure> figures = Table(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (stFigure& f : figures) f.DeltaXParent = f.X0 - figures[0].X0;
    benchmark::DoNotOptimize(figures.data());
  }
}
BENCHMARK(BM_TouchEveryCell)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_CollectLinkedFigures(benchmark::State& state) {
  const std::vector<stFigure> figures = Table(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(CollectLinkedFigures(figures, 5050));
}
BENCHMARK(BM_CollectLinkedFigures)->Arg(100)->Unit(benchmark::kMillisecond);

// One drag step of a cell's right mark.
void BM_BorderDragStep(benchmark::State& state) {
  std::vector<stFigure> figures = Table(static_cast<int>(state.range(0)));
  const int cell = 5050;
  int step = 0;
  for (auto _ : state) {
    const stFigure before = figures[cell];
    figures[cell].X1 = before.X0 + 20 + (++step % 10);
    benchmark::DoNotOptimize(TableCellDragStep(figures, cell, HitCode::Mark3, before));
  }
}
BENCHMARK(BM_BorderDragStep)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_CreateTable(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Table(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CreateTable)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_InsertAndDeleteColumn(benchmark::State& state) {
  std::vector<stFigure> figures = Table(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    InsertTableColumn(figures, 5050, TableSide::After, Names());
    DeleteTableColumn(figures, static_cast<int>(figures.size()) - 1);
  }
}
BENCHMARK(BM_InsertAndDeleteColumn)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan

BENCHMARK_MAIN();
