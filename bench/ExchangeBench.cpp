// Reading the estimate program's exchange file as it grows: 1,000 to 100,000 entries of four keys,
// stored in entry order and in reverse order (the reader must not depend on the order).

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>

#include "formula/ExchangeFile.h"
#include "support/Cp1251.h"

namespace {

QString ExchangeText(int entries, bool reversed) {
  QString text = QStringLiteral("[Formula]\r\nFormulaNorma=Стена_Площадь*2\r\nFormulaCount=%1\r\n").arg(entries);
  text.reserve(entries * 120);
  for (int i = 0; i < entries; ++i) {
    const int n = reversed ? entries - i : i + 1;
    text += QStringLiteral("FormulaVid_%1=1\r\nFormulaShemaName_%1=Комната.kvn\r\nFormulaName_%1=Стена_%1_Площадь\r\n"
                           "FormulaValue_%1=%2\r\n")
                .arg(n)
                .arg(n * 0.25);
  }
  return text;
}

// One file per size and order, written once for the run.
const QString& FileFor(int entries, bool reversed) {
  static QTemporaryDir dir;
  static std::map<std::pair<int, bool>, QString> paths;
  auto [it, fresh] = paths.try_emplace({entries, reversed});
  if (fresh) {
    it->second = dir.filePath(QStringLiteral("exchange_%1_%2.ini").arg(entries).arg(reversed));
    QByteArray bytes;
    if (!korvan::cp1251::Encode(ExchangeText(entries, reversed), bytes)) std::abort();
    QFile f(it->second);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
  }
  return it->second;
}

void BM_ReadExchangeFile(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const QString& path = FileFor(entries, state.range(1) != 0);
  for (auto _ : state) {
    korvan::EstimateLink link;
    korvan::ReadExchangeFile(path, link);
    if (static_cast<int>(link.SmetaFormulas.size()) != entries || link.SmetaFormulas.back().Name.isEmpty())
      std::abort();
    benchmark::DoNotOptimize(link.SmetaFormulas.data());
  }
  state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_ReadExchangeFile)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"entries", "reversed"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
