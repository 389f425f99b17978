#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

namespace tessivo {

class RandomSource;

// The automaton's rule: for each of the 512 neighbourhood patterns, the state the centre
// cell takes in the next generation.
//
// A pattern number packs a 3 × 3 neighbourhood into nine bits: the row above gives bits
// 0–2, the cell's own row bits 3–5 and the row below bits 6–8; within each row the left
// neighbour is the highest of the three bits and the right one the lowest. So a lone live
// cell is pattern 16 and an all-dead neighbourhood is pattern 0.
//
// Pattern p lives at column p mod 32, row p div 32: the same 32 × 16 arrangement in which
// the editor shows the rule. Column 32 and row 16 are a margin that no pattern maps to; the
// random rule toggles it like any other entry, and nothing reads it for a generation.
class RuleTable {
 public:
  static constexpr int kColumns = 33;
  static constexpr int kRows = 17;
  static constexpr int kPatternColumns = 32;
  static constexpr int kPatternRows = 16;
  static constexpr int kPatterns = kPatternColumns * kPatternRows;

  using ToggleCallback = std::function<void(int column, int row, std::int32_t value)>;
  // A whole rule apart from any table: bit p is the next state for pattern p.
  using States = std::bitset<kPatterns>;

  // Sets every entry, margin included, to 0.
  void ClearRule();

  // Flips the entry at (column 0–32, row 0–16) and returns its new value, 0 or 1.
  // Throws std::out_of_range for a cell outside the table.
  std::int32_t ToggleRuleEntry(int column, int row);

  // The next state of a cell whose neighbourhood has pattern number 0–511.
  // Throws std::out_of_range for any other number.
  std::uint8_t NextState(int pattern) const {
    if (pattern < 0 || pattern >= kPatterns) ThrowPatternOutOfRange();
    return static_cast<std::uint8_t>(entries_[static_cast<std::size_t>(pattern % kPatternColumns)]
                                             [static_cast<std::size_t>(pattern / kPatternColumns)]);
  }

  // Clears the rule, then toggles entries at random: `percent` acts on every pixel of the
  // editor picture (width + 1 by height + 1 pixels, five pixels per cell), which toggles its
  // cell when a first draw is at least `percent` and a second one at most 100 − `percent`.
  // Pattern 0 is never toggled. `onToggle` hears of every toggle as it happens.
  void RandomizeRule(std::int32_t percent, int width, int height, RandomSource& random,
                     const ToggleCallback& onToggle);

  // The next state of every pattern, as the engine computes with them.
  States Patterns() const;

  // Makes the rule exactly `states`, with the margin cleared, by toggling every entry that
  // differs: `onToggle` hears of each toggle, as from RandomizeRule, and an entry that is
  // already right is left alone. Recording the rule in the editor's history first makes the
  // whole change one undo step.
  void AssignPatterns(const States& states, const ToggleCallback& onToggle);

  // The entry at (column, row); throws std::out_of_range outside the table.
  std::int32_t Entry(int column, int row) const;

  static constexpr bool Contains(int column, int row) {
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
  }

  // Grows with every change, so that whatever is derived from the rule knows when to
  // rebuild itself.
  std::uint64_t Revision() const { return revision_; }

 private:
  // The entry at (column, row) of a table, const or not; throws outside the table.
  template <class Table>
  static auto& At(Table& table, int column, int row);
  [[noreturn]] static void ThrowPatternOutOfRange();

  // Column-major: the 17 entries of one column lie next to each other.
  std::array<std::array<std::int32_t, kRows>, kColumns> entries_{};
  std::uint64_t revision_ = 0;
};

using RuleStates = RuleTable::States;

// The editor's cell pitch: each rule cell is a 5 × 5 block of the editor picture.
constexpr int kEditorCellPitch = 5;

}  // namespace tessivo
