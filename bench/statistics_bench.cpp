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
// The two runs go side by side on two fields, ten generations of one and then the same ten of
// the other, in turn which goes first, each timed on its own in the CPU time of the thread (so
// that time the thread spends waiting for the processor counts for neither); a round is 100
// generations (a whole run for the settling soup), and its ratio is the time the run with
// statistics took over the time of the other. Load from elsewhere on the machine
// falls on both alike; the median of the rounds' ratios, from one run, is printed at the end:
// the statistics may cost at most 5 %.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if defined(__unix__)
#include <time.h>
#endif

#include "bench_rules.h"
#include "cell_field.h"
#include "changed_pixels.h"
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

// The median ratio of each case, for the summary.
std::map<std::string, double>& MedianRatios() {
  static std::map<std::string, double> ratios;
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

// One of the two runs: its own field and picture.
struct Side {
  std::unique_ptr<CellField> field = std::make_unique<CellField>();
  std::unique_ptr<ImageRowPainter> image =
      std::make_unique<ImageRowPainter>(FastestChangedPixelWriter());
};

// Generations each run computes in one call before the other takes its turn.
constexpr int kStep = 10;

void RunCase(benchmark::State& state, const StatisticsCase& c) {
  Side plain;
  Side counted;
  auto statistics = std::make_unique<RunStatistics>();
  StatisticsPainter withStatistics(*counted.image, *statistics, *counted.field);
  for (Side* side : {&plain, &counted}) side->field->UseRowKernel(FastestRowKernel());

  using Clock = ThreadClock;
  const auto start = [&] {
    const Clock::time_point before = Clock::now();
    ApplyStartState(*counted.field, c.start, kMaxFieldWidth, kMaxFieldHeight);
    statistics->Start(*counted.field);
    const Clock::time_point after = Clock::now();
    ApplyStartState(*plain.field, c.start, kMaxFieldWidth, kMaxFieldHeight);
    return after - before;
  };
  start();
  plain.field->RunGenerations(c.warmUp, c.rule, *plain.image);
  counted.field->RunGenerations(c.warmUp, c.rule, withStatistics);

  std::vector<double> ratios;
  bool countedFirst = false;
  for (auto _ : state) {
    Clock::duration plainTime{};
    Clock::duration countedTime{};
    // The start state is set on both; only the statistics' start is the counted run's own.
    if (c.fromStart) countedTime += start();
    for (int g = 0; g < c.generations; g += kStep) {
      countedFirst = !countedFirst;
      for (int turn = 0; turn < 2; ++turn) {
        const bool counting = (turn == 0) == countedFirst;
        const Clock::time_point before = Clock::now();
        if (counting) {
          counted.field->RunGenerations(kStep, c.rule, withStatistics);
        } else {
          plain.field->RunGenerations(kStep, c.rule, *plain.image);
        }
        (counting ? countedTime : plainTime) += Clock::now() - before;
      }
    }
    benchmark::ClobberMemory();
    ratios.push_back(std::chrono::duration<double>(countedTime).count() /
                     std::chrono::duration<double>(plainTime).count());
  }
  std::sort(ratios.begin(), ratios.end());
  const double median = ratios[ratios.size() / 2];
  state.counters["ratio"] = median;
  state.counters["rounds"] = static_cast<double>(ratios.size());
  state.SetLabel(FateText(statistics->CurrentFate()));
  MedianRatios()[c.name] = median;
}

void RegisterAll() {
  for (const StatisticsCase& c : Cases()) {
    benchmark::RegisterBenchmark((std::string("side_by_side/") + c.name).c_str(), RunCase, c)
        ->MinTime(2.0);
  }
}

void PrintRatios() {
  std::printf("\nstatistics' cost: painted with statistics / painted (median of the rounds):\n");
  std::printf("%-20s %10s %8s\n", "run", "ratio", "target");
  for (const auto& [name, ratio] : MedianRatios()) {
    std::printf("%-20s %9.3fx  <= 1.05 %s\n", name.c_str(), ratio,
                ratio <= 1.05 ? "met" : "MISSED");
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
