#pragma once

// Rules the engine tests share.

#include <initializer_list>

#include "rule_table.h"

namespace tessivo::testing {

// Exactly the given patterns set.
inline RuleTable RuleWith(std::initializer_list<int> patterns) {
  RuleTable rule;
  for (int p : patterns) rule.ToggleRuleEntry(p % 32, p / 32);
  return rule;
}

// Live cells stay live, and a dead cell whose only live neighbour is pattern `neighbour` is
// born: a line that grows from the seed, away from that neighbour, until it meets the frame,
// and then stands still.
inline RuleTable GrowingLine(int neighbour) {
  RuleTable rule;
  for (int p = 0; p < RuleTable::kPatterns; ++p) {
    if ((p & 16) != 0 || p == neighbour) rule.ToggleRuleEntry(p % 32, p / 32);
  }
  return rule;
}

}  // namespace tessivo::testing
