#pragma once

// Shows the runs as the flags ask (through the default display), and remembers each
// benchmark's CPU time per iteration: the fastest repetition, or the median when only the
// aggregates are reported. The benchmark programs print their ratios from these times, so
// every ratio comes from one run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tessivo::bench {

class TimeCollector final : public benchmark::BenchmarkReporter {
 public:
  // Which time it keeps: the processor's (the default), or the real time, for a benchmark of
  // threads other than its own.
  enum class Clock { kProcessor, kReal };
  explicit TimeCollector(Clock clock = Clock::kProcessor) : clock_(clock) {}

  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
  void Finalize() override { display_->Finalize(); }

  void ReportRuns(const std::vector<Run>& runs) override {
    display_->ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const double time =
          clock_ == Clock::kReal ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Iteration) {
        const auto [it, inserted] = fastest_.try_emplace(run.run_name.str(), time);
        if (!inserted) it->second = std::min(it->second, time);
      } else if (run.aggregate_name == "median") {
        median_[run.run_name.str()] = time;
      }
    }
  }

  // The time of the benchmark of that name, or 0 when this run left it out.
  double Time(const std::string& name) const {
    const auto& times = fastest_.empty() ? median_ : fastest_;
    const auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
  }

  const char* Basis() const {
    return fastest_.empty() ? "median of the repetitions" : "fastest repetition";
  }

 private:
  // Made once by the library and kept for the program's life.
  Clock clock_;
  benchmark::BenchmarkReporter* display_ = benchmark::CreateDefaultDisplayReporter();
  std::map<std::string, double> fastest_;
  std::map<std::string, double> median_;
};

}  // namespace tessivo::bench
