#pragma once

#include <bitset>
#include <cstddef>
#include <deque>

#include "rule_table.h"

// The rule editor's history, for undo and redo: the rule as it was before each change (a
// flipped cell, a random rule), the last 1,000 of them.
class RuleHistory {
 public:
  static constexpr std::size_t kSteps = 1000;

  // Just before a change: remembers the rule as it stands. Whatever was undone can then no
  // longer be redone.
  void Record(const tessivo::RuleTable& rule);

  // Puts the rule back as it was before the last change, entry by entry through `onToggle`'s
  // way of flipping; false when there is nothing to undo. Redo goes the other way.
  bool Undo(tessivo::RuleTable& rule, const tessivo::RuleTable::ToggleCallback& onToggle);
  bool Redo(tessivo::RuleTable& rule, const tessivo::RuleTable::ToggleCallback& onToggle);

  std::size_t UndoSteps() const { return undo_.size(); }
  std::size_t RedoSteps() const { return redo_.size(); }

 private:
  // Every entry is 0 or 1, so a rule fits in a few bits.
  using Snapshot = std::bitset<tessivo::RuleTable::kColumns * tessivo::RuleTable::kRows>;

  static Snapshot Take(const tessivo::RuleTable& rule);
  // Flips every entry that differs from the snapshot, telling `onToggle` of each.
  static void Restore(tessivo::RuleTable& rule, const Snapshot& snapshot,
                      const tessivo::RuleTable::ToggleCallback& onToggle);
  static bool Step(std::deque<Snapshot>& from, std::deque<Snapshot>& to, tessivo::RuleTable& rule,
                   const tessivo::RuleTable::ToggleCallback& onToggle);

  std::deque<Snapshot> undo_;
  std::deque<Snapshot> redo_;
};
