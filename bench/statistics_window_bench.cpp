// What the statistics window costs a run that refreshes it at every frame of the screen: the
// plot of a full series (65 536 points, the most a series keeps) drawn on the window's
// 460 × 220 picture, linear and logarithmic; and the window's Refresh when the statistics
// changed (a redraw, labels and all) and when they did not (only the check). Each is printed
// as a share of one frame at 60 Hz, from one run. Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "Unit1.h"
#include "application.h"
#include "cell_field.h"
#include "run_statistics.h"
#include "statistics_form.h"
#include "statistics_plot.h"
#include "test_driver.h"
#include "time_collector.h"

namespace tessivo::bench {
namespace {

// One frame at 60 Hz in the benchmarks' unit.
constexpr double kFrameMicroseconds = 1e6 / 60;
constexpr int kPoints = 1 << 16;

// Counts that wander over the whole height, as a chaotic run's do.
std::vector<GenerationCounts> WanderingSeries() {
  std::vector<GenerationCounts> points;
  std::uint32_t state = 12345;
  std::int32_t live = 100000;
  for (int g = 0; g < kPoints; ++g) {
    state = state * 1664525u + 1013904223u;
    live =
        std::clamp<std::int32_t>(live + static_cast<std::int32_t>(state >> 20) - 2048, 0, 236082);
    points.push_back({g, live, static_cast<std::int32_t>((state >> 8) % 5000)});
  }
  return points;
}

void Plot(benchmark::State& state, bool logarithmic) {
  const std::vector<GenerationCounts> points = WanderingSeries();
  TBitmap bitmap(460, 220, nullptr);
  for (auto _ : state) {
    PlotSeries(bitmap, {points, std::nullopt}, logarithmic);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
}

// A painter that shows nothing.
struct Unseen final {
  void PaintRow(int, const std::uint8_t*, const std::uint64_t*, int) {}
  void PresentAndYield() {}
};

// Statistics with a full series: a still field (cheap generations) run long enough.
std::unique_ptr<RunStatistics> FullStatistics(int liveCells) {
  auto field = std::make_unique<CellField>();
  field->ResetField(660, 358);
  for (int k = 1; k < liveCells; ++k) field->SetCell(10 + 2 * k, 10, 1);
  auto statistics = std::make_unique<RunStatistics>();
  statistics->Start(*field);
  RuleTable still;
  still.ToggleRuleEntry(16 % 32, 16 / 32);  // a live cell alone stays, nothing is born
  Unseen unseen;
  StatisticsPainter painter(unseen, *statistics, *field);
  field->RunGenerations(kPoints + 1000, still, painter);
  return statistics;
}

void Refresh(benchmark::State& state, bool changed) {
  auto owner = std::make_unique<TForm1>();
  owner->Loaded();
  TStatisticsForm window(*owner);
  const std::unique_ptr<RunStatistics> one = FullStatistics(1);
  const std::unique_ptr<RunStatistics> other = FullStatistics(2);
  window.Refresh(*one);
  bool flip = false;
  for (auto _ : state) {
    if (changed) flip = !flip;
    window.Refresh(flip ? *other : *one);
  }
}

void PrintShares(const TimeCollector& times) {
  std::printf("\nshare of a 60 Hz frame (CPU time, %s):\n", times.Basis());
  for (const char* name :
       {"plot/linear", "plot/logarithmic", "refresh/changed", "refresh/unchanged"}) {
    const double microseconds = times.Time(name);
    if (microseconds > 0) std::printf("%-20s %8.4f\n", name, microseconds / kFrameMicroseconds);
  }
}

}  // namespace
}  // namespace tessivo::bench

int main(int argc, char** argv) {
  using namespace tessivo::bench;
  TestDriver::PrepareEnvironment();
  benchmark::Initialize(&argc, argv);
  TApplication application(argc, argv);
  Application->Initialize();
  benchmark::RegisterBenchmark("plot/linear", Plot, false)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("plot/logarithmic", Plot, true)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("refresh/changed", Refresh, true)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("refresh/unchanged", Refresh, false)->Unit(benchmark::kMicrosecond);
  TimeCollector times;
  benchmark::RunSpecifiedBenchmarks(&times);
  PrintShares(times);
  benchmark::Shutdown();
  return 0;
}
