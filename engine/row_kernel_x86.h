#pragma once

// The row kernels that use the vector units of x86-64 processors. They are compiled for
// their instruction sets function by function, so the rest of the program still runs on any
// x86-64 processor; AvailableInstructionSets() (instruction_sets.h) offers them only where
// the processor has those instructions.

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_MSC_VER)
#define TESSIVO_X86_ROW_KERNELS 1
#else
#define TESSIVO_X86_ROW_KERNELS 0
#endif

#if TESSIVO_X86_ROW_KERNELS

namespace tessivo {

struct RuleLookup;

// 32 cells at a time with AVX2: byte shuffles over the packed rule.
std::uint64_t Avx2RowKernel(const std::uint8_t* above, const std::uint8_t* row,
                            const std::uint8_t* below, std::uint8_t* next, std::uint64_t* changes,
                            int blocks, const RuleLookup& lookup);

// 64 cells at a time with AVX-512 VBMI: one 64-byte table look-up per block.
std::uint64_t Avx512VbmiRowKernel(const std::uint8_t* above, const std::uint8_t* row,
                                  const std::uint8_t* below, std::uint8_t* next,
                                  std::uint64_t* changes, int blocks, const RuleLookup& lookup);

}  // namespace tessivo

#endif
