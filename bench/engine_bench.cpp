// Cells per second of whole generations on the display's 660 × 358 field, for three rules:
// all zero (nothing changes), a random rule at 85 % once it has filled the field (chaotic),
// and only pattern 0 (almost every cell flips every generation). The literal cell-by-cell
// step runs beside the engine, so the ratios come from one run; they are printed at the end,
// from each benchmark's fastest repetition (--benchmark_repetitions=N steadies them on a busy
// machine).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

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
  state.counters["cells/s"] =
      benchmark::Counter(generations * kCellsPerGeneration, benchmark::Counter::kIsRate);
  state.counters["changed"] =
      static_cast<double>(painter.changes) / (generations * kCellsPerGeneration);
}

constexpr BenchRule kRules[] = {BenchRule::kAllZero, BenchRule::kRandom85,
                                BenchRule::kOnlyPatternZero};
constexpr const char* kModes[] = {"painted", "unpainted"};

void RegisterAll() {
  for (BenchRule which : kRules) {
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

// Shows the runs as the flags ask (through the default display), and remembers each
// benchmark's CPU time per generation: the fastest repetition, or the median when only the
// aggregates are reported.
class RatioReporter final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
  void Finalize() override { display_->Finalize(); }

  void ReportRuns(const std::vector<Run>& runs) override {
    display_->ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const double time = run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Iteration) {
        const auto [it, inserted] = fastest_.try_emplace(run.run_name.str(), time);
        if (!inserted) it->second = std::min(it->second, time);
      } else if (run.aggregate_name == "median") {
        median_[run.run_name.str()] = time;
      }
    }
  }

  // How many times faster each kernel runs a generation than the literal step does.
  void PrintRatios() const {
    std::printf("\nengine / literal speed (CPU time per generation, %s):\n",
                fastest_.empty() ? "median of the repetitions" : "fastest repetition");
    std::printf("%-12s %-16s %10s %10s\n", "kernel", "rule", kModes[0], kModes[1]);
    for (const NamedRowKernel& kernel : AvailableRowKernels()) {
      for (BenchRule which : kRules) {
        double ratios[std::size(kModes)] = {};
        bool measured = false;
        for (std::size_t m = 0; m < std::size(kModes); ++m) {
          const std::string tail = std::string("/") + kModes[m] + "/" + RuleName(which);
          const double literal = Time("literal" + tail);
          const double engine = Time("engine_" + std::string(kernel.name) + tail);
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

 private:
  double Time(const std::string& name) const {
    const auto& times = fastest_.empty() ? median_ : fastest_;
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
  }

  // Made once by the library and kept for the program's life.
  benchmark::BenchmarkReporter* display_ = benchmark::CreateDefaultDisplayReporter();
  std::map<std::string, double> fastest_;
  std::map<std::string, double> median_;
};

}  // namespace
}  // namespace tessivo::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tessivo::bench::RegisterAll();
  tessivo::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
