#pragma once

// The instruction sets the engine has code for, each with its row kernel and its pixel
// writer: the one place that decides which of them this processor can run and which one a
// run uses, so that a row is always computed and painted with the same instruction set.

#include <span>
#include <string_view>

#include "changed_pixels.h"
#include "row_kernel.h"

namespace tessivo {

struct InstructionSet {
  // "portable", "avx2" or "avx512vbmi": what TESSIVO_ROW_KERNEL names it by.
  std::string_view name;
  RowKernel rowKernel = nullptr;
  ChangedPixelWriter changedPixelWriter = nullptr;
};

// Every instruction set this processor can run, the portable one first and the fastest last:
// on x86-64, "avx2" and then "avx512vbmi" follow "portable" where the processor has them.
// Tested once; the list lives as long as the program.
std::span<const InstructionSet> AvailableInstructionSets();

// The fastest instruction set this processor can run: the last of the list.
const InstructionSet& FastestInstructionSet();

// The set of `offered` (not empty, fastest last) that `wanted` names, or the fastest where
// none does or `wanted` is null: a name this processor can't run, or a misspelt one, never
// stops a run. The one rule that picks a run's instruction set, kept apart from the processor
// and the environment so that it can be tried on any list.
const InstructionSet& ChooseInstructionSet(std::span<const InstructionSet> offered,
                                           const char* wanted);

// The instruction set a run uses: ChooseInstructionSet() over AvailableInstructionSets() and
// the environment variable TESSIVO_ROW_KERNEL ("portable", "avx2", "avx512vbmi"), the only
// place that reads it. It is read at every call, so that a benchmark or a test can compare
// instruction sets through the whole program by setting it between runs.
const InstructionSet& PreferredInstructionSet();

// The row kernel and the pixel writer of PreferredInstructionSet(), for the field and the
// window's painter, each of which needs only its own.
RowKernel PreferredRowKernel();
ChangedPixelWriter PreferredChangedPixelWriter();

}  // namespace tessivo
