#include "row_kernel.h"

#include "rule_lookup.h"

namespace tessivo {

std::uint64_t PortableRowKernel(const std::uint8_t* above, const std::uint8_t* row,
                                const std::uint8_t* below, std::uint8_t* next,
                                std::uint64_t* changes, int blocks, const RuleLookup& lookup) {
  // Each row's three cells around x as a 3-bit number, left neighbour highest; sliding one
  // cell to the right shifts the old bits left and brings in the new right neighbour.
  unsigned up = (above[0] << 1u) | above[1];
  unsigned mid = (row[0] << 1u) | row[1];
  unsigned down = (below[0] << 1u) | below[1];
  std::uint64_t any = 0;
  for (int k = 0; k < blocks; ++k) {
    std::uint64_t changed = 0;
    const int first = 1 + 64 * k;
    for (int i = 0; i < 64; ++i) {
      const int x = first + i;
      up = ((up << 1u) | above[x + 1]) & 7u;
      mid = ((mid << 1u) | row[x + 1]) & 7u;
      down = ((down << 1u) | below[x + 1]) & 7u;
      const std::uint8_t state = lookup.next[up | (mid << 3u) | (down << 6u)];
      next[x] = state;
      changed |= static_cast<std::uint64_t>(state != row[x]) << i;
    }
    changes[k] = changed;
    any |= changed;
  }
  return any;
}

}  // namespace tessivo
