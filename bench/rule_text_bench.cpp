// What the rule's names and symmetry cost beside what the program already did with a rule's
// text: writing and reading its MAP string. The editor names the rule after each change and
// asks for a pattern's orbit on every pointer move; the ratios, printed at the end from one
// run, say how those compare with the MAP string.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "rule_name.h"
#include "rule_text.h"
#include "symmetry.h"
#include "time_collector.h"

namespace tessivo::bench {
namespace {

RuleStates RandomRule(std::uint64_t seed) {
  std::mt19937_64 random(seed);
  RuleStates rule;
  for (int p = 0; p < RuleTable::kPatterns; ++p) rule[static_cast<std::size_t>(p)] = random() & 1;
  return rule;
}

const RuleStates& AnyRule() {
  static const RuleStates rule = RandomRule(1);
  return rule;
}

const RuleStates& IsotropicRule() {
  static const RuleStates rule =
      SpreadFromRepresentatives(RandomRule(2), Symmetry::RotationsAndReflections);
  return rule;
}

void WriteMap(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MapRuleText(AnyRule()));
}

void ReadMap(benchmark::State& state) {
  const std::string text = MapRuleText(AnyRule());
  for (auto _ : state) benchmark::DoNotOptimize(ReadRuleText(text));
}

void NameAnyRule(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RuleName(AnyRule()));
}

void NameIsotropicRule(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RuleName(IsotropicRule()));
}

void ReadHensel(benchmark::State& state) {
  const std::string text = RuleName(IsotropicRule());
  for (auto _ : state) benchmark::DoNotOptimize(ReadRuleText(text));
}

// A pointer move over the editor: the orbit of one pattern and its patterns.
void OrbitOfAPattern(benchmark::State& state) {
  int pattern = 0;
  for (auto _ : state) {
    const auto orbit = OrbitPatterns(OrbitOf(pattern, Symmetry::RotationsAndReflections),
                                     Symmetry::RotationsAndReflections);
    benchmark::DoNotOptimize(orbit.data());
    pattern = (pattern + 37) & 511;
  }
}

void MutateTenOrbits(benchmark::State& state) {
  std::uint64_t seed = 5;
  for (auto _ : state)
    benchmark::DoNotOptimize(Mutated(IsotropicRule(), Symmetry::RotationsAndReflections, 10, seed));
}

BENCHMARK(WriteMap);
BENCHMARK(ReadMap);
BENCHMARK(NameAnyRule);
BENCHMARK(NameIsotropicRule);
BENCHMARK(ReadHensel);
BENCHMARK(OrbitOfAPattern);
BENCHMARK(MutateTenOrbits);

void PrintRatios(const TimeCollector& times) {
  const double map = times.Time("WriteMap");
  if (map <= 0) return;
  std::printf("\nAgainst writing the MAP string (%s):\n", times.Basis());
  for (const char* name : {"ReadMap", "NameAnyRule", "NameIsotropicRule", "ReadHensel",
                           "OrbitOfAPattern", "MutateTenOrbits"}) {
    const double time = times.Time(name);
    if (time > 0) std::printf("  %-18s %8.3f×\n", name, time / map);
  }
}

}  // namespace
}  // namespace tessivo::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tessivo::bench::TimeCollector times;
  benchmark::RunSpecifiedBenchmarks(&times);
  tessivo::bench::PrintRatios(times);
  benchmark::Shutdown();
  return 0;
}
