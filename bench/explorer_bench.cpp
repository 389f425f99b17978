// How long the explorer's page of 16 candidates takes: judged one after another by one judge
// (with their thumbnails), and judged as the explorer judges them, on one thread a core, each
// taking the next candidate when done and handing it over as it ends. The page is the
// explorer's own: a rule and 15 mutations of it (3 orbits flipped), from a soup (40 %,
// 100 × 100 cells) for 300 generations. From one run the program prints the page's time on
// every core against the serial time divided by the cores: at most 1.2 is the target.

#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "bench_soup.h"
#include "gallery_judging.h"
#include "rule_candidates.h"
#include "rule_judge.h"
#include "start_state.h"
#include "thumbnail.h"
#include "time_collector.h"

namespace tessivo::bench {
namespace {

constexpr std::int32_t kGenerations = 300;
constexpr int kScale = 4;

std::vector<RuleStates> Page() {
  // A random rule at 50 % from a fixed seed, which boils from a soup; mutations of it boil,
  // settle or die out, as the pages a user sees do.
  CandidateRecipe random;
  const RuleStates around = CandidateRule(random, 29, 0);
  CandidateRecipe mutations;
  mutations.around = around;
  mutations.flips = 3;
  std::vector<RuleStates> page{around};
  for (std::uint64_t index = 0; index < 15; ++index)
    page.push_back(CandidateRule(mutations, 5, index));
  return page;
}

// The cores of a virtual machine need not be equally fast (this one's differ by a third), so
// the page is judged one after another on each core in turn, and the time one after another is
// the mean of theirs.
void OneAfterAnother(benchmark::State& state, int core) {
  cpu_set_t only;
  CPU_ZERO(&only);
  CPU_SET(core, &only);
  cpu_set_t before;
  pthread_getaffinity_np(pthread_self(), sizeof before, &before);
  if (pthread_setaffinity_np(pthread_self(), sizeof only, &only) != 0) {
    state.SkipWithError("this thread cannot be kept to one core");
    return;
  }
  const std::vector<RuleStates> page = Page();
  const StartState start = BenchSoup();
  RuleJudge judge;
  for (auto _ : state) {
    for (const RuleStates& rule : page) {
      benchmark::DoNotOptimize(judge.Judge(rule, start, kGenerations));
      benchmark::DoNotOptimize(ThumbnailOf(judge.Field(), kScale));
    }
  }
  pthread_setaffinity_np(pthread_self(), sizeof before, &before);
}

void EveryCore(benchmark::State& state) {
  const std::vector<RuleStates> page = Page();
  const StartState start = BenchSoup();
  // As the explorer keeps its judges from round to round.
  const auto shelf = std::make_shared<JudgeShelf>();
  for (auto _ : state) {
    std::mutex mutex;
    std::vector<JudgedCandidate> handed;
    GalleryJudging judging(
        page, start, kGenerations, GalleryThreads(), kScale,
        [&](JudgedCandidate judged) {
          const std::lock_guard lock(mutex);
          handed.push_back(std::move(judged));
        },
        shelf);
    judging.Wait();
    benchmark::DoNotOptimize(handed.data());
  }
}

}  // namespace
}  // namespace tessivo::bench

int main(int argc, char** argv) {
  using namespace tessivo::bench;
  benchmark::Initialize(&argc, argv);
  const int cores = tessivo::GalleryThreads();
  for (int core = 0; core < cores; ++core) {
    benchmark::RegisterBenchmark(("page/one_after_another_on_core_" + std::to_string(core)).c_str(),
                                 OneAfterAnother, core)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2);
  }
  benchmark::RegisterBenchmark("page/every_core", EveryCore)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2);
  TimeCollector times(TimeCollector::Clock::kReal);
  benchmark::RunSpecifiedBenchmarks(&times);
  std::printf("\nthe explorer's page of 16 (%d generations each, real time, %s):\n", kGenerations,
              times.Basis());
  // The names the library reports the benchmarks under, their settings appended.
  const std::string settings = "/min_time:2.000/real_time";
  double serial = 0;
  for (int core = 0; core < cores; ++core) {
    const double time =
        times.Time("page/one_after_another_on_core_" + std::to_string(core) + settings);
    std::printf("one after another on core %d: %.1f ms\n", core, time);
    serial += time / cores;
  }
  const double parallel = times.Time("page/every_core" + settings);
  const double ideal = serial / cores;
  std::printf(
      "one after another %.1f ms (the cores' mean); on %d cores %.1f ms = %.2f x (one after "
      "another / cores), "
      "target <= 1.2 x %s\n",
      serial, cores, parallel, ideal > 0 ? parallel / ideal : 0.0,
      ideal > 0 && parallel / ideal <= 1.2 ? "met" : "MISSED");
  benchmark::Shutdown();
  return 0;
}
