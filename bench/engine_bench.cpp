// Cells per second of whole generations on the display's 660 × 358 field, for three rules:
// all zero (nothing changes), a random rule at 85 % once it has filled the field (chaotic),
// and only pattern 0 (almost every cell flips every generation). The literal cell-by-cell
// step runs beside the engine, so the ratios come from one run; they are printed at the end,
// from each benchmark's fastest repetition (--benchmark_repetitions=N steadies them on a busy
// machine).
//
// Each kernel runs three ways: "painted", each changed row handed whole to the pixel writer
// of the kernel's instruction set, which writes its pixels into a 660 × 358 RGB32 image (what
// the window's painter does); "painted_by_cell", one pixel written per change as the engine
// painted before; "unpainted", the changes dropped. The literal step paints cell by cell into
// the same image, or drops the changes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "../tests/literal_engine.h"
#include "bench_rules.h"
#include "cell_field.h"
#include "changed_pixels.h"
#include "instruction_sets.h"
#include "time_collector.h"

namespace tessivo::bench {
namespace {

template <class Field, class Painter>
void RunBenchmark(benchmark::State& state, BenchRule which, InstructionSet set) {
  const RuleTable rule = MakeRule(which);
  auto field = std::make_unique<Field>();
  if constexpr (std::is_same_v<Field, CellField>) field->UseRowKernel(set.rowKernel);
  auto painter = [&] {
    if constexpr (std::is_constructible_v<Painter, ChangedPixelWriter>) {
      return std::make_unique<Painter>(set.changedPixelWriter);
    } else {
      return std::make_unique<Painter>();
    }
  }();
  field->ResetField(kMaxFieldWidth, kMaxFieldHeight);
  field->RunGenerations(WarmUpGenerations(which), rule, *painter);
  for (auto _ : state) {
    field->RunGenerations(1, rule, *painter);
    benchmark::ClobberMemory();
  }
  const auto generations = static_cast<double>(state.iterations());
  state.counters["cells/s"] =
      benchmark::Counter(generations * kCellsPerGeneration, benchmark::Counter::kIsRate);
  // The share of cells that change, from one more generation, not timed.
  ChangeCounter counter;
  field->RunGenerations(1, rule, counter);
  state.counters["changed"] =
      static_cast<double>(counter.changes) / static_cast<double>(kCellsPerGeneration);
}

// A field for the skipping comparison: a rule, the generations that fill the field before
// the timing starts, and the generations each timed call runs, from the seed again each time
// if `fromSeed`. A quiet generation costs less than taking the rule at the start of a call,
// so those get many generations a call, as in a run.
struct SkipCase {
  const char* name;
  RuleTable rule;
  int warmUp;
  int generations;
  bool fromSeed = false;
};

std::vector<SkipCase> SkipCases() {
  RuleTable still;
  still.ToggleRuleEntry(16, 0);
  return {{"all_zero", MakeRule(BenchRule::kAllZero), 2, 1000},
          {"only_pattern_16", still, 2, 1000},
          {"random_85_growing", MakeRule(BenchRule::kRandom85), 0, 150, true},
          {"random_85", MakeRule(BenchRule::kRandom85), WarmUpGenerations(BenchRule::kRandom85), 1},
          {"only_pattern_0", MakeRule(BenchRule::kOnlyPatternZero), 0, 1}};
}

void RunSkipBenchmark(benchmark::State& state, const SkipCase& c, InstructionSet set, bool skip) {
  auto field = std::make_unique<CellField>();
  field->UseRowKernel(set.rowKernel);
  field->SkipUnchangingBlocks(skip);
  auto painter = std::make_unique<ImageRowPainter>(set.changedPixelWriter);
  field->ResetField(kMaxFieldWidth, kMaxFieldHeight);
  field->RunGenerations(c.warmUp, c.rule, *painter);
  for (auto _ : state) {
    if (c.fromSeed) field->ResetField(kMaxFieldWidth, kMaxFieldHeight);
    field->RunGenerations(c.generations, c.rule, *painter);
    benchmark::ClobberMemory();
  }
  const auto generations = static_cast<double>(state.iterations()) * c.generations;
  state.counters["cells/s"] =
      benchmark::Counter(generations * kCellsPerGeneration, benchmark::Counter::kIsRate);
}

// The engine's ways of running; the literal step has the first and the last.
constexpr const char* kModes[] = {"painted", "painted_by_cell", "unpainted"};
constexpr const char* kModeHeadings[] = {"painted", "by cell", "unpainted"};

void RegisterAll() {
  for (BenchRule which : kBenchRules) {
    const std::string rule = RuleName(which);
    benchmark::RegisterBenchmark(("literal/painted/" + rule).c_str(),
                                 RunBenchmark<testing::LiteralField, ImageBufferPainter>, which,
                                 InstructionSet{});
    benchmark::RegisterBenchmark(("literal/unpainted/" + rule).c_str(),
                                 RunBenchmark<testing::LiteralField, NullPainter>, which,
                                 InstructionSet{});
    for (const InstructionSet& set : AvailableInstructionSets()) {
      const std::string name = "engine_" + std::string(set.name);
      benchmark::RegisterBenchmark((name + "/painted/" + rule).c_str(),
                                   RunBenchmark<CellField, ImageRowPainter>, which, set);
      benchmark::RegisterBenchmark((name + "/painted_by_cell/" + rule).c_str(),
                                   RunBenchmark<CellField, ImageBufferPainter>, which, set);
      benchmark::RegisterBenchmark((name + "/unpainted/" + rule).c_str(),
                                   RunBenchmark<CellField, NullPainter>, which, set);
    }
  }
  for (const SkipCase& c : SkipCases()) {
    for (const InstructionSet& set : AvailableInstructionSets()) {
      const std::string name = "skip_" + std::string(set.name);
      benchmark::RegisterBenchmark((name + "/skipping/" + c.name).c_str(), RunSkipBenchmark, c, set,
                                   true);
      benchmark::RegisterBenchmark((name + "/every_cell/" + c.name).c_str(), RunSkipBenchmark, c,
                                   set, false);
    }
  }
}

// What the engine must reach with the fastest kernel, painting rows, against the literal
// step painting cells.
double Target(BenchRule which) {
  switch (which) {
    case BenchRule::kAllZero:
      return 45;
    case BenchRule::kRandom85:
      return 50;
    case BenchRule::kOnlyPatternZero:
      return 25;
  }
  return 0;
}

// How many times faster each kernel runs a generation than the literal step does: painting
// rows and painting cells both against the literal step painting cells, not painting against
// not painting.
void PrintRatios(const TimeCollector& times) {
  std::printf("\nengine / literal speed (CPU time per generation, %s):\n", times.Basis());
  std::printf("%-12s %-16s", "kernel", "rule");
  for (const char* heading : kModeHeadings) std::printf(" %10s", heading);
  std::printf(" %10s\n", "target");
  for (const InstructionSet& set : AvailableInstructionSets()) {
    const bool fastest = &set == &FastestInstructionSet();
    for (BenchRule which : kBenchRules) {
      double ratios[std::size(kModes)] = {};
      bool measured = false;
      for (std::size_t m = 0; m < std::size(kModes); ++m) {
        const std::string literalMode = m + 1 == std::size(kModes) ? "unpainted" : "painted";
        const double literal = times.Time("literal/" + literalMode + "/" + RuleName(which));
        const double engine =
            times.Time("engine_" + std::string(set.name) + "/" + kModes[m] + "/" + RuleName(which));
        if (literal > 0 && engine > 0) {
          ratios[m] = literal / engine;
          measured = true;
        }
      }
      if (!measured) continue;  // filtered out of this run
      std::printf("%-12.*s %-16s", static_cast<int>(set.name.size()), set.name.data(),
                  RuleName(which));
      for (const double ratio : ratios) {
        if (ratio > 0) {
          std::printf(" %9.1fx", ratio);
        } else {
          std::printf(" %10s", "-");
        }
      }
      if (fastest && ratios[0] > 0) {
        std::printf("  >= %.0fx %s", Target(which), ratios[0] >= Target(which) ? "met" : "MISSED");
      }
      std::printf("\n");
    }
  }
}

// How much faster a generation runs when the blocks that cannot change are left alone, and
// what a generation then costs (the times are in nanoseconds).
void PrintSkipRatios(const TimeCollector& times) {
  std::printf("\nskipping unchanging blocks: computing every cell / skipping (%s):\n",
              times.Basis());
  std::printf("%-12s %-18s %10s %16s\n", "kernel", "field", "speed-up", "us / generation");
  for (const InstructionSet& set : AvailableInstructionSets()) {
    for (const SkipCase& c : SkipCases()) {
      const std::string name = "skip_" + std::string(set.name);
      const double skipping = times.Time(name + "/skipping/" + c.name);
      const double every = times.Time(name + "/every_cell/" + c.name);
      if (skipping <= 0 || every <= 0) continue;  // filtered out of this run
      std::printf("%-12.*s %-18s %9.2fx %16.3f\n", static_cast<int>(set.name.size()),
                  set.name.data(), c.name, every / skipping, skipping / 1000 / c.generations);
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
  tessivo::bench::PrintSkipRatios(times);
  benchmark::Shutdown();
  return 0;
}
