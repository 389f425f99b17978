#pragma once

#include <cstdint>
#include <span>
#include <string_view>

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

struct NamedRowKernel {
  std::string_view name;
  RowKernel kernel;
};

// Every kernel this processor can run, the portable one first and the fastest last: on
// x86-64, "avx2" and then "avx512vbmi" follow "portable" where the processor has them.
std::span<const NamedRowKernel> AvailableRowKernels();

// The fastest kernel this processor can run, chosen once.
RowKernel FastestRowKernel();

// The kernel a run uses: the one the environment variable TESSIVO_ROW_KERNEL names
// ("portable", "avx2", "avx512vbmi") if this processor can run it, else the fastest. Read at
// every call, so that a benchmark can compare kernels through the whole program.
RowKernel PreferredRowKernel();

// Runs on any processor: a sliding window of the three rows.
std::uint64_t PortableRowKernel(const std::uint8_t* above, const std::uint8_t* row,
                                const std::uint8_t* below, std::uint8_t* next,
                                std::uint64_t* changes, int blocks, const RuleLookup& lookup);

}  // namespace tessivo
