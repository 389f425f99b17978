#pragma once

// The three rules the benchmarks compare, and the painters that do what the display does
// with the changes: write their pixels into a 660 × 358 RGB32 image, a row at a time through
// a pixel writer (as the window's painter does) or one pixel per change.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "cell_grid.h"
#include "changed_pixels.h"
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

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

// Writes each row's changes into an image of the display's size through a pixel writer, and
// keeps the range of rows changed since the last yield, as the window's painter does.
class ImageRowPainter final {
 public:
  explicit ImageRowPainter(ChangedPixelWriter writer)
      : writer_(writer), pixels_(kMaxFieldWidth * kMaxFieldHeight, kWhite) {}
  void PaintRow(int y, const std::uint8_t* states, const std::uint64_t* changes, int blocks) {
    writer_(pixels_.data() + static_cast<std::ptrdiff_t>(y) * kMaxFieldWidth, states, changes,
            blocks, kWhite, kBlack);
    top_ = std::min<std::ptrdiff_t>(top_, y);
    bottom_ = std::max<std::ptrdiff_t>(bottom_, y);
  }
  void PresentAndYield() {
    rowsPresented += top_ <= bottom_ ? bottom_ - top_ + 1 : 0;
    top_ = PTRDIFF_MAX;
    bottom_ = PTRDIFF_MIN;
  }

  // The rows a window would have repainted.
  std::int64_t rowsPresented = 0;

 private:
  ChangedPixelWriter writer_;
  std::vector<std::uint32_t> pixels_;
  std::ptrdiff_t top_ = PTRDIFF_MAX;
  std::ptrdiff_t bottom_ = PTRDIFF_MIN;
};

// Writes every change into an image of the display's size, one pixel at a time (the literal
// step's painter, and the window's before it painted rows).
class ImageBufferPainter final : public FieldPainter {
 public:
  ImageBufferPainter() : pixels_(kMaxFieldWidth * kMaxFieldHeight, kWhite) {}
  void PaintCell(int x, int y, std::uint8_t state) override {
    // The colour comes from a table, not from `state ? black : white`: GCC turns that choice
    // into a branch, which a chaotic rule's changes mispredict half the time.
    pixels_[static_cast<std::size_t>(y * kMaxFieldWidth + x)] = kColours[state != 0];
  }
  void PresentAndYield() override {}

 private:
  static constexpr std::uint32_t kColours[2] = {kWhite, kBlack};
  std::vector<std::uint32_t> pixels_;
};

// Ignores the changes: the cost of computing alone. The engine hands it whole rows, which
// it drops; the literal step calls it for every change.
class NullPainter final : public FieldPainter {
 public:
  void PaintCell(int, int, std::uint8_t) override {}
  void PaintRow(int, const std::uint8_t*, const std::uint64_t*, int) {}
  void PresentAndYield() override {}
};

// Counts the changes of a generation, cell by cell.
class ChangeCounter final : public FieldPainter {
 public:
  void PaintCell(int, int, std::uint8_t) override { ++changes; }
  void PresentAndYield() override {}
  std::int64_t changes = 0;
};

}  // namespace tessivo::bench
