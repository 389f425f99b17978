#pragma once

// The three rules the benchmarks compare, and a painter that does what the display does with
// every change: write one pixel of a 660 × 358 RGB32 image.

#include <cstdint>
#include <random>
#include <vector>

#include "cell_grid.h"
#include "field_painter.h"
#include "random_source.h"
#include "rule_table.h"

namespace tessivo::bench {

enum class BenchRule { kAllZero, kRandom85, kOnlyPatternZero };

constexpr BenchRule kBenchRules[] = {BenchRule::kAllZero, BenchRule::kRandom85,
                                     BenchRule::kOnlyPatternZero};

inline const char* RuleName(BenchRule rule) {
  switch (rule) {
    case BenchRule::kAllZero:
      return "all_zero";
    case BenchRule::kRandom85:
      return "random_85";
    case BenchRule::kOnlyPatternZero:
      return "only_pattern_0";
  }
  return "";
}

class FixedSeedRandom final : public RandomSource {
 public:
  int Draw() override { return percent_(generator_); }

 private:
  std::mt19937 generator_{2024};
  std::uniform_int_distribution<int> percent_{0, 99};
};

inline RuleTable MakeRule(BenchRule which) {
  RuleTable rule;
  if (which == BenchRule::kRandom85) {
    FixedSeedRandom random;
    rule.RandomizeRule(85, 160, 80, random, nullptr);
  } else if (which == BenchRule::kOnlyPatternZero) {
    rule.ToggleRuleEntry(0, 0);
  }
  return rule;
}

// Generations a rule gets to fill the field before it is timed: the random rule grows from
// the seed by at most one cell a generation each way.
inline int WarmUpGenerations(BenchRule which) {
  return which == BenchRule::kRandom85 ? 400 : 0;
}

constexpr std::int64_t kCellsPerGeneration =
    std::int64_t{kMaxFieldWidth - 1} * (kMaxFieldHeight - 1);

// Writes every change into an image of the display's size, as the window does.
class ImageBufferPainter final : public FieldPainter {
 public:
  ImageBufferPainter() : pixels_(kMaxFieldWidth * kMaxFieldHeight, 0xFFFFFFFFu) {}
  void PaintCell(int x, int y, std::uint8_t state) override {
    // The colour comes from a table, not from `state ? black : white`: GCC turns that choice
    // into a branch, which a chaotic rule's changes mispredict half the time.
    pixels_[static_cast<std::size_t>(y * kMaxFieldWidth + x)] = kColours[state != 0];
    ++changes;
  }
  void PresentAndYield() override {}
  std::int64_t changes = 0;

 private:
  static constexpr std::uint32_t kColours[2] = {0xFFFFFFFFu, 0xFF000000u};  // white, black
  std::vector<std::uint32_t> pixels_;
};

// Ignores the changes: the cost of computing alone.
class NullPainter final : public FieldPainter {
 public:
  void PaintCell(int, int, std::uint8_t) override { ++changes; }
  void PresentAndYield() override {}
  std::int64_t changes = 0;
};

}  // namespace tessivo::bench
