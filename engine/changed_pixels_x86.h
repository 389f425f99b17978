#pragma once

// The pixel writers that use the vector units of x86-64 processors, compiled for their
// instruction sets function by function like the row kernels (see row_kernel_x86.h), and
// offered by AvailableInstructionSets() (instruction_sets.h) together with the row kernel of
// the same instruction set, only where the processor runs both.
//
// Both go through a row as changed_pixels::ForEachGroup lays out: a block's changed pixels
// with masked stores, a whole group of lanes at a time, the mask being the group's change
// bits, or one change at a time (the shared changed_pixels::EachChange) when the block has
// fewer changes than the writer's threshold (then cheaper). No store, masked-out lanes
// included, reaches outside the field.

#include <cstdint>

#include "row_kernel_x86.h"

#if TESSIVO_X86_ROW_KERNELS

namespace tessivo {

// 8 pixels a store with AVX2.
void Avx2ChangedPixelWriter(std::uint32_t* pixels, const std::uint8_t* states,
                            const std::uint64_t* changes, int blocks, std::uint32_t deadColour,
                            std::uint32_t liveColour);

// 16 pixels a store with AVX-512 (F and BW).
void Avx512ChangedPixelWriter(std::uint32_t* pixels, const std::uint8_t* states,
                              const std::uint64_t* changes, int blocks, std::uint32_t deadColour,
                              std::uint32_t liveColour);

}  // namespace tessivo

#endif
