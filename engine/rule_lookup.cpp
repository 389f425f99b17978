#include "rule_lookup.h"

#include "rule_table.h"

namespace tessivo {

void RuleLookup::Build(const RuleTable& rule) {
  packed.fill(0);
  for (int p = 0; p < RuleTable::kPatterns; ++p) {
    const std::uint8_t state = rule.NextState(p) & 1;
    next[static_cast<std::size_t>(p)] = state;
    packed[static_cast<std::size_t>(p >> 3)] |= static_cast<std::uint8_t>(state << (p & 7));
  }
}

}  // namespace tessivo
