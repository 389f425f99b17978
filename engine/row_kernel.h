#pragma once

// How the engine computes a row, and the kernel that does it on any processor. The kernels
// for x86-64 vector units are in row_kernel_x86.h; instruction_sets.h says which one a run
// uses.

#include <cstdint>

namespace tessivo {

struct RuleLookup;

// Computes one row of the next generation in blocks of 64 cells: block k covers the cells
// x = 1 + 64k to 64 + 64k. `above`, `row` and `below` are the source rows y − 1, y and y + 1;
// `next` receives the new states and `changes[k]` gets bit i set where cell 1 + 64k + i
// differs from `row`. Returns the blocks' change masks or-ed together: 0 when no cell of the
// blocks changed (cells past the field's end included). Kernels may read one cell either side
// of each block and write whole blocks; the caller keeps the frame and the padding at 0.
using RowKernel = std::uint64_t (*)(const std::uint8_t* above, const std::uint8_t* row,
                                    const std::uint8_t* below, std::uint8_t* next,
                                    std::uint64_t* changes, int blocks, const RuleLookup& lookup);

// Runs on any processor: a sliding window of the three rows.
std::uint64_t PortableRowKernel(const std::uint8_t* above, const std::uint8_t* row,
                                const std::uint8_t* below, std::uint8_t* next,
                                std::uint64_t* changes, int blocks, const RuleLookup& lookup);

}  // namespace tessivo
