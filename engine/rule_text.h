#pragma once

#include <string>
#include <string_view>

#include "result.h"
#include "rule_table.h"

namespace tessivo {

// The rule as text, in the forms Golly reads and writes.
//
// Golly numbers a neighbourhood n = NW·256 + N·128 + NE·64 + W·32 + C·16 + E·8 + SW·4 + S·2 +
// SE·1, which is our pattern number with the row above and the row below swapped. The swap is
// its own inverse, so the same function goes either way.
constexpr int GollyNeighbourhood(int pattern) {
  return ((pattern & 7) << 6) | (pattern & 0x38) | (pattern >> 6);
}

// Golly's MAP string: "MAP" and 86 characters of standard base64 holding the 512 next states
// in Golly's neighbourhood order, most significant bit first; the last character holds the
// last two bits and four zeros.
std::string MapRuleText(const RuleStates& rule);

// Whether the rule gives birth in an all-dead neighbourhood (B0). Our dead frame stays dead
// whatever the rule; Golly and other simulators emulate B0 by inverting the field, which on
// a bounded plane computes something else.
inline bool BornFromNothing(const RuleStates& rule) {
  return rule[0];
}

// Reads one rule, surrounded by whitespace or not:
//   - a MAP string: "MAP" in any case, 86 base64 characters, "==" after them allowed;
//   - B/S notation of an outer-totalistic rule: "B3/S23", "b36s23", "S23/B3", "B2/S"; B
//     holds the neighbour counts (0–8) at which a dead cell comes to life, S those at which
//     a live one stays alive, each count at most once;
//   - the older survival/birth notation "23/3".
// A failure says what is wrong, in Portuguese, starting in lower case (for "…: reason"). The
// four bits after the 512 in a MAP string's last character are ignored, as Golly does.
Result<RuleStates> ReadRuleText(std::string_view text);

}  // namespace tessivo
