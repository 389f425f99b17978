#pragma once

#include <array>
#include <cstdint>

namespace tessivo {

class RuleTable;

// The rule in the shapes the row kernels read it: one byte per pattern, and the same 512
// states packed as bits, bit (p mod 8) of byte (p div 8), for table look-ups in vector
// registers.
struct RuleLookup {
  alignas(64) std::array<std::uint8_t, 64> packed{};
  std::array<std::uint8_t, 512> next{};

  void Build(const RuleTable& rule);
};

}  // namespace tessivo
