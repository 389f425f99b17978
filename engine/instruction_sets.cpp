#include "instruction_sets.h"

#include <array>
#include <cstddef>
#include <cstdlib>

#include "changed_pixels_x86.h"
#include "row_kernel_x86.h"

namespace tessivo {
namespace {

#if TESSIVO_X86_ROW_KERNELS
bool ProcessorHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

// The AVX-512 row kernel needs all three; its pixel writer only the first two.
bool ProcessorHasAvx512Vbmi() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}
#endif

// The instruction sets in order of speed, each behind the test that the processor can run
// both its row kernel and its pixel writer.
struct InstructionSetList {
  std::array<InstructionSet, 3> sets{};
  std::size_t count = 0;

  InstructionSetList() {
    sets[count++] = {"portable", &PortableRowKernel, &PortableChangedPixelWriter};
#if TESSIVO_X86_ROW_KERNELS
    if (ProcessorHasAvx2()) sets[count++] = {"avx2", &Avx2RowKernel, &Avx2ChangedPixelWriter};
    if (ProcessorHasAvx512Vbmi()) {
      sets[count++] = {"avx512vbmi", &Avx512VbmiRowKernel, &Avx512ChangedPixelWriter};
    }
#endif
  }
};

}  // namespace

std::span<const InstructionSet> AvailableInstructionSets() {
  static const InstructionSetList list;
  return {list.sets.data(), list.count};
}

const InstructionSet& FastestInstructionSet() {
  return AvailableInstructionSets().back();
}

const InstructionSet& ChooseInstructionSet(std::span<const InstructionSet> offered,
                                           const char* wanted) {
  if (wanted != nullptr) {
    for (const InstructionSet& set : offered) {
      if (set.name == wanted) return set;
    }
  }
  return offered.back();
}

const InstructionSet& PreferredInstructionSet() {
#ifdef _MSC_VER
#pragma warning(suppress : 4996)  // getenv: only read here, never kept
#endif
  return ChooseInstructionSet(AvailableInstructionSets(), std::getenv("TESSIVO_ROW_KERNEL"));
}

RowKernel PreferredRowKernel() {
  return PreferredInstructionSet().rowKernel;
}

ChangedPixelWriter PreferredChangedPixelWriter() {
  return PreferredInstructionSet().changedPixelWriter;
}

}  // namespace tessivo
