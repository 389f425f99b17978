// Cells per second of whole generations on the display's 660 × 358 field, for three rules:
// all zero (nothing changes), a random rule at 85 % once it has filled the field (chaotic),
// and only pattern 0 (almost every cell flips every generation). The literal cell-by-cell
// step runs beside the engine, so the ratios come from one run; they are printed at the end,
// from each benchmark's fastest repetition (--benchmark_repetitions=N steadies them on a busy
// machine).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>

#include "../tests/literal_engine.h"
#include "bench_rules.h"
#include "cell_field.h"
#include "row_kernel.h"
#include "time_collector.h"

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
  state.counters["cells/s"] =
      benchmark::Counter(generations * kCellsPerGeneration, benchmark::Counter::kIsRate);
  state.counters["changed"] =
      static_cast<double>(painter.changes) / (generations * kCellsPerGeneration);
}

constexpr const char* kModes[] = {"painted", "unpainted"};

void RegisterAll() {
  for (BenchRule which : kBenchRules) {
    const std::string rule = RuleName(which);
    benchmark::RegisterBenchmark(("literal/painted/" + rule).c_str(),
                                 RunBenchmark<testing::LiteralField, ImageBufferPainter>, which,
                                 nullptr);
    benchmark::RegisterBenchmark(("literal/unpainted/" + rule).c_str(),
                                 RunBenchmark<testing::LiteralField, NullPainter>, which, nullptr);
    for (const NamedRowKernel& kernel : AvailableRowKernels()) {
      const std::string name(kernel.name);
      benchmark::RegisterBenchmark(("engine_" + name + "/painted/" + rule).c_str(),
                                   RunBenchmark<CellField, ImageBufferPainter>, which,
                                   kernel.kernel);
      benchmark::RegisterBenchmark(("engine_" + name + "/unpainted/" + rule).c_str(),
                                   RunBenchmark<CellField, NullPainter>, which, kernel.kernel);
    }
  }
}

// How many times faster each kernel runs a generation than the literal step does.
void PrintRatios(const TimeCollector& times) {
  std::printf("\nengine / literal speed (CPU time per generation, %s):\n", times.Basis());
  std::printf("%-12s %-16s %10s %10s\n", "kernel", "rule", kModes[0], kModes[1]);
  for (const NamedRowKernel& kernel : AvailableRowKernels()) {
    for (BenchRule which : kBenchRules) {
      double ratios[std::size(kModes)] = {};
      bool measured = false;
      for (std::size_t m = 0; m < std::size(kModes); ++m) {
        const std::string tail = std::string("/") + kModes[m] + "/" + RuleName(which);
        const double literal = times.Time("literal" + tail);
        const double engine = times.Time("engine_" + std::string(kernel.name) + tail);
        if (literal > 0 && engine > 0) {
          ratios[m] = literal / engine;
          measured = true;
        }
      }
      if (!measured) continue;  // filtered out of this run
      std::printf("%-12.*s %-16s", static_cast<int>(kernel.name.size()), kernel.name.data(),
                  RuleName(which));
      for (const double ratio : ratios) {
        if (ratio > 0) {
          std::printf(" %9.1fx", ratio);
        } else {
          std::printf(" %10s", "-");
        }
      }
      std::printf("\n");
    }
  }
}

}  // namespace
}  // namespace tessivo::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tessivo::bench::RegisterAll();
  tessivo::bench::TimeCollector times;
  benchmark::RunSpecifiedBenchmarks(&times);
  tessivo::bench::PrintRatios(times);
  benchmark::Shutdown();
  return 0;
}
