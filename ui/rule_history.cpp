/*
 * Keeps whole-rule snapshots on two stacks, one for undo and one for redo. Record must run before
 * the rule changes; Undo and Redo share Step, which swaps the current rule for the newest snapshot
 * of one stack and leaves the current one on the other.
 */
#include "rule_history.h"

using tessivo::RuleTable;

RuleHistory::Snapshot RuleHistory::Take(const RuleTable& rule) {
  Snapshot snapshot;
  for (int column = 0; column < RuleTable::kColumns; ++column) {
    for (int row = 0; row < RuleTable::kRows; ++row) {
      // Columns lie one after another, kRows bits each; Restore must use the same index.
      snapshot[static_cast<std::size_t>(column * RuleTable::kRows + row)] =
          rule.Entry(column, row) != 0;
    }
  }
  return snapshot;
}

void RuleHistory::Restore(RuleTable& rule, const Snapshot& snapshot,
                          const RuleTable::ToggleCallback& onToggle) {
  for (int column = 0; column < RuleTable::kColumns; ++column) {
    for (int row = 0; row < RuleTable::kRows; ++row) {
      const bool wanted = snapshot[static_cast<std::size_t>(column * RuleTable::kRows + row)];
      if ((rule.Entry(column, row) != 0) == wanted) continue;
      const std::int32_t value = rule.ToggleRuleEntry(column, row);
      if (onToggle) onToggle(column, row, value);
    }
  }
}

void RuleHistory::Record(const RuleTable& rule) {
  // At the limit the oldest snapshot goes. Step needs no such check, since it takes one snapshot
  // away for each it adds.
  if (undo_.size() == kSteps) undo_.pop_front();
  undo_.push_back(Take(rule));
  redo_.clear();
}

bool RuleHistory::Step(std::deque<Snapshot>& from, std::deque<Snapshot>& to, RuleTable& rule,
                       const RuleTable::ToggleCallback& onToggle) {
  if (from.empty()) return false;
  // The current rule must be saved before Restore overwrites it, and the snapshot popped only
  // afterwards, as Restore reads it in place.
  to.push_back(Take(rule));
  Restore(rule, from.back(), onToggle);
  from.pop_back();
  return true;
}

bool RuleHistory::Undo(RuleTable& rule, const RuleTable::ToggleCallback& onToggle) {
  return Step(undo_, redo_, rule, onToggle);
}

bool RuleHistory::Redo(RuleTable& rule, const RuleTable::ToggleCallback& onToggle) {
  return Step(redo_, undo_, rule, onToggle);
}
