#pragma once

// The soup the rule judges are benchmarked from: 40 % live, 100 × 100 cells in the middle of
// the 660 × 358 field, seed 1.

#include "start_state.h"

namespace tessivo::bench {

inline StartState BenchSoup() {
  StartState start;
  start.kind = StartState::Kind::kSoup;
  start.soup = {40, 100, 1};
  return start;
}

}  // namespace tessivo::bench
