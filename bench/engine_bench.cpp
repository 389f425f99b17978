// Cells per second of whole generations on the display's 660 × 358 field, for three rules:
// all zero (nothing changes), a random rule at 85 % once it has filled the field (chaotic),
// and only pattern 0 (almost every cell flips every generation). The literal cell-by-cell
// step runs beside the engine, so the ratios come from one run.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <type_traits>

#include "../tests/literal_engine.h"
#include "bench_rules.h"
#include "cell_field.h"
#include "row_kernel.h"

namespace tessivo::bench {
namespace {

template <class Field, class Painter>
void RunBenchmark(benchmark::State& state, BenchRule which, RowKernel kernel) {
  const RuleTable rule = MakeRule(which);
  auto field = std::make_unique<Field>();
  if constexpr (std::is_same_v<Field, CellField>) field->UseRowKernel(kernel);
  Painter painter;
  field->ResetField(kMaxFieldWidth, kMaxFieldHeight);
  field->RunGenerations(WarmUpGenerations(which), rule, painter);
  painter.changes = 0;
  for (auto _ : state) {
    field->RunGenerations(1, rule, painter);
    benchmark::ClobberMemory();
  }
  const auto generations = static_cast<double>(state.iterations());
  state.counters["cells/s"] = benchmark::Counter(generations * kCellsPerGeneration,
                                                 benchmark::Counter::kIsRate);
  state.counters["changed"] =
      static_cast<double>(painter.changes) / (generations * kCellsPerGeneration);
}

void RegisterAll() {
  for (BenchRule which : {BenchRule::kAllZero, BenchRule::kRandom85, BenchRule::kOnlyPatternZero}) {
    const std::string rule = RuleName(which);
    benchmark::RegisterBenchmark(("literal/painted/" + rule).c_str(),
                                 RunBenchmark<testing::LiteralField, ImageBufferPainter>, which,
                                 nullptr);
    benchmark::RegisterBenchmark(("literal/unpainted/" + rule).c_str(),
                                 RunBenchmark<testing::LiteralField, NullPainter>, which, nullptr);
    for (const NamedRowKernel& kernel : AvailableRowKernels()) {
      const std::string name(kernel.name);
      benchmark::RegisterBenchmark(("engine_" + name + "/painted/" + rule).c_str(),
                                   RunBenchmark<CellField, ImageBufferPainter>, which, kernel.kernel);
      benchmark::RegisterBenchmark(("engine_" + name + "/unpainted/" + rule).c_str(),
                                   RunBenchmark<CellField, NullPainter>, which, kernel.kernel);
    }
  }
}

}  // namespace
}  // namespace tessivo::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tessivo::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
