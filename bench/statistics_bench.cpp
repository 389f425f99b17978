// What the statistics of a run (counts, series and fate; run_statistics.h) cost at full speed:
// the same run painted into a 660 × 358 image as the window paints it, with and without a
// StatisticsPainter around the painter, on the fastest kernel. Three runs:
//   - random_85: the chaotic rule of engine_bench once it fills the field; it never repeats,
//     so the fate is searched for all along;
//   - only_pattern_0: almost every cell flips every generation; the fate (period 2) is found
//     in the first generations, then only the counts go on;
//   - life_soup_settling: B3/S23 from a 64 × 64 soup, 3 000 generations from the start state,
//     in which the soup burns out into still lifes and blinkers (period 2 from generation
//     1 886): the start of the statistics, the counts, the search for the cycle and the
//     replays that find its first generation all fall inside the timing.
//
// Each goes three ways side by side, on three fields: painted as a plain run is
// (RunGenerations), with statistics as the window runs them (RunCounting, counting_run.h),
// and, for the statistics' own share, painted through the same loop as the counting run but
// without counting (that loop, built for the processor's population count with the painter's
// calls inlined into it, is itself a little faster than the plain one on a quiet field). Ten
// generations of one, then of the next, the first changing each time, each timed in the CPU
// time of the thread (so that time spent waiting for the processor counts for none); a round
// is 100 generations (a whole run for the settling soup). Load from elsewhere on the machine
// falls on all alike; the median of the rounds' ratios, from one run, is printed at the end:
// the statistics may cost at most 5 %.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#if defined(__unix__)
#include <time.h>
#endif

#include "bench_rules.h"
#include "cell_field.h"
#include "changed_pixels.h"
#include "counting_run.h"
#include "row_kernel.h"
#include "rule_text.h"
#include "run_statistics.h"
#include "start_state.h"

namespace tessivo::bench {
namespace {

struct StatisticsCase {
  const char* name;
  RuleTable rule;
  StartState start;
  // Generations run before the timing, and in each round (from the start state again when
  // `fromStart`).
  int warmUp;
  int generations;
  bool fromStart;
};

std::vector<StatisticsCase> Cases() {
  RuleTable life;
  life.AssignPatterns(ReadRuleText("B3/S23").Value(), {});
  StartState soup;
  soup.kind = StartState::Kind::kSoup;
  soup.soup = {40, 64, 1};
  return {
      {"random_85",
       MakeRule(BenchRule::kRandom85),
       {},
       WarmUpGenerations(BenchRule::kRandom85),
       50,
       false},
      {"only_pattern_0", MakeRule(BenchRule::kOnlyPatternZero), {}, 2, 50, false},
      {"life_soup_settling", life, soup, 0, 3000, true},
  };
}

// The median ratios of each case, for the summary: over the plain run, and over the plain run
// through the same loop.
std::map<std::string, std::pair<double, double>>& MedianRatios() {
  static std::map<std::string, std::pair<double, double>> ratios;
  return ratios;
}

// The CPU time of this thread where the system tells it, else the time of day.
struct ThreadClock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<ThreadClock>;

  static time_point now() {
#if defined(__unix__) && defined(CLOCK_THREAD_CPUTIME_ID)
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return time_point(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
#else
    return time_point(
        std::chrono::duration_cast<duration>(std::chrono::steady_clock::now().time_since_epoch()));
#endif
  }
};

// One of the runs: its own field and picture.
struct Side {
  std::unique_ptr<CellField> field = std::make_unique<CellField>();
  std::unique_ptr<ImageRowPainter> image =
      std::make_unique<ImageRowPainter>(FastestChangedPixelWriter());
};

// Generations each run computes in one call before the next takes its turn.
constexpr int kStep = 10;

// The runs side by side: painted as the window paints (RunGenerations), painted through the
// loop a counting run uses (RunCounting) without counting, and painted with statistics.
enum Run { kPlain, kPlainCountingLoop, kCounted, kRuns };

void RunCase(benchmark::State& state, const StatisticsCase& c) {
  Side sides[kRuns];
  auto statistics = std::make_unique<RunStatistics>();
  StatisticsPainter withStatistics(*sides[kCounted].image, *statistics, *sides[kCounted].field);
  for (Side& side : sides) side.field->UseRowKernel(FastestRowKernel());
  const auto run = [&](int which, int generations) {
    Side& side = sides[which];
    switch (which) {
      case kPlain:
        side.field->RunGenerations(generations, c.rule, *side.image);
        break;
      case kPlainCountingLoop:
        RunCounting(*side.field, generations, c.rule, *side.image);
        break;
      default:
        RunCounting(*side.field, generations, c.rule, withStatistics);
        break;
    }
  };

  using Clock = ThreadClock;
  // The start state is set on every field; only the statistics' start is timed, as the
  // counted run's own.
  const auto start = [&] {
    for (int which = 0; which < kCounted; ++which) {
      ApplyStartState(*sides[which].field, c.start, kMaxFieldWidth, kMaxFieldHeight);
    }
    const Clock::time_point before = Clock::now();
    ApplyStartState(*sides[kCounted].field, c.start, kMaxFieldWidth, kMaxFieldHeight);
    statistics->Start(*sides[kCounted].field);
    return Clock::now() - before;
  };
  start();
  for (int which = 0; which < kRuns; ++which) run(which, c.warmUp);

  std::vector<double> ratios[2];
  int first = 0;
  for (auto _ : state) {
    Clock::duration times[kRuns]{};
    if (c.fromStart) times[kCounted] += start();
    for (int g = 0; g < c.generations; g += kStep) {
      first = (first + 1) % kRuns;
      for (int turn = 0; turn < kRuns; ++turn) {
        const int which = (first + turn) % kRuns;
        const Clock::time_point before = Clock::now();
        run(which, kStep);
        times[which] += Clock::now() - before;
      }
    }
    benchmark::ClobberMemory();
    const auto seconds = [&](int which) {
      return std::chrono::duration<double>(times[which]).count();
    };
    ratios[0].push_back(seconds(kCounted) / seconds(kPlain));
    ratios[1].push_back(seconds(kCounted) / seconds(kPlainCountingLoop));
  }
  for (std::vector<double>& each : ratios) std::sort(each.begin(), each.end());
  const double overPlain = ratios[0][ratios[0].size() / 2];
  const double overSameLoop = ratios[1][ratios[1].size() / 2];
  state.counters["ratio"] = overPlain;
  state.counters["same_loop"] = overSameLoop;
  state.counters["rounds"] = static_cast<double>(ratios[0].size());
  state.SetLabel(FateText(statistics->CurrentFate()));
  MedianRatios()[c.name] = {overPlain, overSameLoop};
}

void RegisterAll() {
  for (const StatisticsCase& c : Cases()) {
    benchmark::RegisterBenchmark((std::string("side_by_side/") + c.name).c_str(), RunCase, c)
        ->MinTime(2.0);
  }
}

void PrintRatios() {
  std::printf(
      "\nstatistics' cost (median of the rounds): painted with statistics / painted, and\n"
      "the same over painted through the loop a counting run uses, without counting:\n");
  std::printf("%-20s %10s %8s %16s\n", "run", "ratio", "target", "over same loop");
  for (const auto& [name, ratio] : MedianRatios()) {
    std::printf("%-20s %9.3fx  <= 1.05 %-6s %12.3fx\n", name.c_str(), ratio.first,
                ratio.first <= 1.05 ? "met" : "MISSED", ratio.second);
  }
}

}  // namespace
}  // namespace tessivo::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tessivo::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  tessivo::bench::PrintRatios();
  benchmark::Shutdown();
  return 0;
}
