// How many rules a second the rule judge (rule_judge.h) gets through, on one thread and on two,
// each thread with a judge of its own, taking the next rule of the batch when it is done with
// one. The batch: 24 random rules, from sparse to dense (some die out at once, some settle, some
// boil), each judged from the same soup (40 %, 100 × 100 cells in the middle of the display's
// 660 × 358 field) for 300 generations. The ratio of the two rates, from one run, is printed at
// the end: two threads should judge at least 1.8 times as many rules a second as one on a
// machine with two cores.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_soup.h"
#include "rule_judge.h"
#include "rule_table.h"
#include "start_state.h"

namespace tessivo::bench {
namespace {

constexpr std::int32_t kGenerations = 300;

std::vector<RuleStates> Batch() {
  std::vector<RuleStates> rules;
  std::mt19937 random(27);
  for (int i = 0; i < 24; ++i) {
    // Densities from 5 % to 74 %, pattern 0 off (an empty neighbourhood stays empty).
    const unsigned percent = 5 + 3 * static_cast<unsigned>(i);
    RuleStates rule;
    for (std::size_t p = 1; p < 512; ++p) rule[p] = random() % 100 < percent;
    rules.push_back(rule);
  }
  return rules;
}

std::map<int, double>& RulesPerSecond() {
  static std::map<int, double> rates;
  return rates;
}

// Rules judged for each second of processor time, all threads together: the same for one and
// two threads when the threads do not slow each other down, whatever else the machine runs.
std::map<int, double>& RulesPerProcessorSecond() {
  static std::map<int, double> rates;
  return rates;
}

void JudgeBatch(benchmark::State& state, int threads) {
  const std::vector<RuleStates> rules = Batch();
  const StartState start = BenchSoup();
  std::vector<std::unique_ptr<RuleJudge>> judges;
  for (int t = 0; t < threads; ++t) judges.push_back(std::make_unique<RuleJudge>());
  std::int64_t judged = 0;
  const std::clock_t processorBefore = std::clock();
  for (auto _ : state) {
    std::atomic<std::size_t> next{0};
    const auto work = [&](RuleJudge& judge) {
      for (std::size_t i = next++; i < rules.size(); i = next++) {
        benchmark::DoNotOptimize(judge.Judge(rules[i], start, kGenerations));
      }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work, std::ref(*judges[t]));
    work(*judges[0]);
    for (std::thread& helper : helpers) helper.join();
    judged += static_cast<std::int64_t>(rules.size());
  }
  const double processorSeconds =
      static_cast<double>(std::clock() - processorBefore) / CLOCKS_PER_SEC;
  state.counters["rules/s"] =
      benchmark::Counter(static_cast<double>(judged), benchmark::Counter::kIsRate);
  state.counters["rules/cpu_s"] = static_cast<double>(judged) / processorSeconds;
  auto& perProcessorSecond = RulesPerProcessorSecond()[threads];
  perProcessorSecond = std::max(perProcessorSecond, static_cast<double>(judged) / processorSeconds);
}

// Shows the runs as the flags ask and keeps each one's rate (the fastest repetition's).
class RateCollector final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
  void Finalize() override { display_->Finalize(); }
  void ReportRuns(const std::vector<Run>& runs) override {
    display_->ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const auto it = run.counters.find("rules/s");
      if (it == run.counters.end()) continue;
      const int threads = run.run_name.str().find("two_threads") != std::string::npos ? 2 : 1;
      const double rate = it->second.value;
      RulesPerSecond()[threads] = std::max(RulesPerSecond()[threads], rate);
    }
  }

 private:
  benchmark::BenchmarkReporter* display_ = benchmark::CreateDefaultDisplayReporter();
};

}  // namespace
}  // namespace tessivo::bench

int main(int argc, char** argv) {
  using tessivo::bench::JudgeBatch;
  using tessivo::bench::RulesPerSecond;
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("judge/one_thread", JudgeBatch, 1)->UseRealTime()->MinTime(3);
  benchmark::RegisterBenchmark("judge/two_threads", JudgeBatch, 2)->UseRealTime()->MinTime(3);
  tessivo::bench::RateCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const double one = RulesPerSecond()[1];
  const double two = RulesPerSecond()[2];
  std::printf("\nrules judged a second (%d generations each, real time, fastest repetition):\n",
              tessivo::bench::kGenerations);
  std::printf("one thread %.1f, two threads %.1f: %.2fx, target >= 1.8x %s (%u processors)\n", one,
              two, one > 0 ? two / one : 0.0, one > 0 && two / one >= 1.8 ? "met" : "MISSED",
              std::thread::hardware_concurrency());
  const auto& perProcessorSecond = tessivo::bench::RulesPerProcessorSecond();
  const double oneCpu = perProcessorSecond.count(1) != 0 ? perProcessorSecond.at(1) : 0;
  const double twoCpu = perProcessorSecond.count(2) != 0 ? perProcessorSecond.at(2) : 0;
  std::printf(
      "for each second of processor time, all threads together: one thread %.1f, two threads "
      "%.1f: %.2fx\n(1.00x when the two threads do not slow each other down; the real-time "
      "ratio falls short of 2x as far as the machine's other work takes the processors)\n",
      oneCpu, twoCpu, oneCpu > 0 ? twoCpu / oneCpu : 0.0);
  benchmark::Shutdown();
  return 0;
}
