#include "rule_table.h"

#include <algorithm>
#include <stdexcept>

#include "random_source.h"

namespace tessivo {

void RuleTable::ClearRule() {
  for (auto& column : entries_) column.fill(0);
  ++revision_;
}

template <class Table>
auto& RuleTable::At(Table& table, int column, int row) {
  if (!Contains(column, row)) throw std::out_of_range("rule cell outside the table");
  return table.entries_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

std::int32_t RuleTable::Entry(int column, int row) const {
  return At(*this, column, row);
}

std::int32_t RuleTable::ToggleRuleEntry(int column, int row) {
  std::int32_t& entry = At(*this, column, row);
  entry ^= 1;
  ++revision_;
  return entry;
}

RuleTable::States RuleTable::Patterns() const {
  States states;
  for (int p = 0; p < kPatterns; ++p) states[static_cast<std::size_t>(p)] = (NextState(p) & 1) != 0;
  return states;
}

void RuleTable::AssignPatterns(const States& states, const ToggleCallback& onToggle) {
  for (int column = 0; column < kColumns; ++column) {
    for (int row = 0; row < kRows; ++row) {
      const bool pattern = column < kPatternColumns && row < kPatternRows;
      const bool wanted =
          pattern && states[static_cast<std::size_t>(row * kPatternColumns + column)];
      // The engine reads an entry's lowest bit, which a toggle flips.
      if (((Entry(column, row) & 1) != 0) == wanted) continue;
      const std::int32_t value = ToggleRuleEntry(column, row);
      if (onToggle) onToggle(column, row, value);
    }
  }
}

void RuleTable::ThrowPatternOutOfRange() {
  throw std::out_of_range("pattern number outside 0-511");
}

void RuleTable::RandomizeRule(std::int32_t percent, int width, int height, RandomSource& random,
                              const ToggleCallback& onToggle) {
  ClearRule();
  // The walk covers one pixel beyond the picture on each axis; a picture larger than the
  // table's 33 × 17 cells would walk off the table, so its extra pixels are not visited.
  const int lastColumnPixel = std::min(width, kColumns * kEditorCellPitch - 1);
  const int lastRowPixel = std::min(height, kRows * kEditorCellPitch - 1);
  // 100 − percent is taken in 64 bits: a percentage typed as a large negative number would
  // overflow 32 bits there, and every visit toggles for it, as it does for 0.
  const std::int64_t secondDrawLimit = 100 - static_cast<std::int64_t>(percent);
  for (int i = 0; i <= lastColumnPixel; ++i) {
    for (int j = 0; j <= lastRowPixel; ++j) {
      const int column = i / kEditorCellPitch;
      const int row = j / kEditorCellPitch;
      if (random.Draw() < percent) continue;
      if (random.Draw() > secondDrawLimit) continue;
      if (column + row == 0) continue;  // pattern 0 only ever changes by a click
      const std::int32_t value = ToggleRuleEntry(column, row);
      if (onToggle) onToggle(column, row, value);
    }
  }
}

}  // namespace tessivo
