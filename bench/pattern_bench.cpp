// What opening a file costs: a whole field saved by the program (RLE, half its cells live)
// read for its cells and for its rule alone; a large gzipped RLE of Golly's collection
// inflated, beside copying as many bytes; and a HashLife pattern trillions of cells across
// refused for its size, beside merely inflating its file. The ratios come from one run and
// are printed at the end (--benchmark_repetitions=N steadies them on a busy machine).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "gzip_inflate.h"
#include "pattern_file.h"
#include "pattern_format.h"
#include "rle_writer.h"
#include "rule_reader.h"
#include "rule_text.h"
#include "time_collector.h"

namespace tessivo::bench {
namespace {

// Both the saved field and the huge pattern are read against these limits, so the first has to fit
// them and the second has to exceed them.
constexpr PatternLimits kField = {kRleWidth, kRleHeight};
// Golly's files, when its collection is installed.
const std::filesystem::path kLargeGzip =
    "/usr/share/golly/Patterns/Life/Signal-Circuitry/high-bandwidth-telegraph.rle.gz";
const std::filesystem::path kHugeMacrocells =
    "/usr/share/golly/Patterns/HashLife/metapixel-galaxy.mc.gz";

// The text is built on the first call and shared by both field benchmarks, so their ratio compares
// two ways of reading the same bytes.
const std::string& SavedField() {
  static const std::string text = [] {
    std::mt19937 random(1);
    // The callback ignores its coordinates and takes the low bit of the next draw, so the picture
    // follows from the fixed seed and the order in which RleText asks for cells.
    return RleText(ReadRuleText("B3/S23").Value(), [&](int, int) { return (random() & 1) != 0; });
  }();
  return text;
}

// A file that cannot be opened gives an empty string, which the callers take to mean that the
// collection is not installed.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void ReadFieldCells(benchmark::State& state) {
  for (auto _ : state) {
    const Result<Pattern> pattern = ReadPatternFromText(SavedField(), kField, {});
    if (!pattern) state.SkipWithError(pattern.Error().c_str());
    benchmark::DoNotOptimize(pattern);
  }
  // The rate counts bytes of RLE text, not cells.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SavedField().size()));
}

void ReadFieldRule(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadRuleFromText(SavedField(), {}));
}

// The file is read before the loop, so disk time stays out of the measurement. The rate counts
// inflated bytes, which is why the size is taken from the result and not from the compressed
// input.
void Inflate(benchmark::State& state) {
  const std::string bytes = Contents(kLargeGzip);
  if (bytes.empty()) return state.SkipWithError("Golly's collection is not installed");
  std::size_t size = 0;
  for (auto _ : state) {
    const Result<std::string> text = Gunzip(bytes, kInflatedPatternLimit);
    if (!text) return state.SkipWithError(text.Error().c_str());
    size = text.Value().size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// The baseline for Inflate: the text is inflated once before the loop, and each pass then
// allocates a string of that size, fills it with zeros and copies the text over it.
void CopyInflatedSize(benchmark::State& state) {
  const std::string bytes = Contents(kLargeGzip);
  if (bytes.empty()) return state.SkipWithError("Golly's collection is not installed");
  const std::string text = Gunzip(bytes, kInflatedPatternLimit).Value();
  for (auto _ : state) {
    std::string copy(text.size(), '\0');
    std::memcpy(copy.data(), text.data(), text.size());
    benchmark::DoNotOptimize(copy);
  }
}

// The reader gets the bytes still gzipped, so its time includes whatever inflating it does before
// it refuses; InflateHugePattern gives the yardstick for that.
void RefuseHugePattern(benchmark::State& state) {
  const std::string bytes = Contents(kHugeMacrocells);
  if (bytes.empty()) return state.SkipWithError("Golly's collection is not installed");
  for (auto _ : state) {
    const Result<Pattern> pattern = ReadPatternFromText(bytes, kField, {});
    // Success is the error here: a pattern that was accepted would mean the time is not that of a
    // refusal.
    if (pattern) state.SkipWithError("the pattern was taken");
    benchmark::DoNotOptimize(pattern);
  }
}

void InflateHugePattern(benchmark::State& state) {
  const std::string bytes = Contents(kHugeMacrocells);
  if (bytes.empty()) return state.SkipWithError("Golly's collection is not installed");
  for (auto _ : state) benchmark::DoNotOptimize(Gunzip(bytes, kInflatedPatternLimit));
}

void PrintRatios(const TimeCollector& times) {
  // Divides the first time by the second, so 3000 against 1500 prints 2.00. A pair without two
  // positive times, as when a filter left one out, prints nothing.
  const auto ratio = [&](const char* what, const char* a, const char* b) {
    const double ta = times.Time(a), tb = times.Time(b);
    if (ta > 0 && tb > 0) std::printf("%s: %.2f\n", what, ta / tb);
  };
  std::printf("\nRatios (%s):\n", times.Basis());
  ratio("a saved field's cells / its rule alone", "ReadFieldCells", "ReadFieldRule");
  ratio("inflating Golly's largest RLE / copying as many bytes", "Inflate", "CopyInflatedSize");
  ratio("refusing a HashLife pattern for its size / inflating its file", "RefuseHugePattern",
        "InflateHugePattern");
}

}  // namespace
}  // namespace tessivo::bench

// The names registered here must match the strings in PrintRatios exactly, or the ratio's line is
// silently left out.
int main(int argc, char** argv) {
  using namespace tessivo::bench;
  benchmark::RegisterBenchmark("ReadFieldCells", ReadFieldCells)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ReadFieldRule", ReadFieldRule)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Inflate", Inflate)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("CopyInflatedSize", CopyInflatedSize)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("RefuseHugePattern", RefuseHugePattern)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("InflateHugePattern", InflateHugePattern)
      ->Unit(benchmark::kMicrosecond);
  // The flags must be parsed before the run, since the filter and the repetitions take effect
  // there.
  benchmark::Initialize(&argc, argv);
  TimeCollector times;
  benchmark::RunSpecifiedBenchmarks(&times);
  // The ratios can only follow the run, which fills the collector through its role as reporter.
  PrintRatios(times);
  benchmark::Shutdown();
  return 0;
}
