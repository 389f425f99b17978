#include "changed_pixels.h"

#include <array>
#include <cstddef>
#include <cstdlib>

#include "changed_pixels_x86.h"

namespace tessivo {

void PortableChangedPixelWriter(std::uint32_t* pixels, const std::uint8_t* states,
                                const std::uint64_t* changes, int blocks, std::uint32_t deadColour,
                                std::uint32_t liveColour) {
  for (int k = 0; k < blocks; ++k) {
    changed_pixels::WriteEach(pixels, states, changes[k], 1 + 64 * k, deadColour, liveColour);
  }
}

namespace {

// The writers in order of speed, each behind the same test as the row kernel of its
// instruction set, so that the two lists pair up by name.
struct WriterList {
  std::array<NamedChangedPixelWriter, 3> writers{};
  std::size_t count = 0;

  WriterList() {
    writers[count++] = {"portable", &PortableChangedPixelWriter};
#if TESSIVO_X86_ROW_KERNELS
    if (ProcessorHasAvx2()) writers[count++] = {"avx2", &Avx2ChangedPixelWriter};
    if (ProcessorHasAvx512Vbmi()) writers[count++] = {"avx512vbmi", &Avx512ChangedPixelWriter};
#endif
  }
};

}  // namespace

std::span<const NamedChangedPixelWriter> AvailableChangedPixelWriters() {
  static const WriterList list;
  return {list.writers.data(), list.count};
}

ChangedPixelWriter FastestChangedPixelWriter() {
  static const ChangedPixelWriter fastest = AvailableChangedPixelWriters().back().writer;
  return fastest;
}

ChangedPixelWriter PreferredChangedPixelWriter() {
#ifdef _MSC_VER
#pragma warning(suppress : 4996)  // getenv: only read here, never kept
#endif
  if (const char* wanted = std::getenv("TESSIVO_ROW_KERNEL")) {
    for (const NamedChangedPixelWriter& writer : AvailableChangedPixelWriters()) {
      if (writer.name == wanted) return writer.writer;
    }
  }
  return FastestChangedPixelWriter();
}

}  // namespace tessivo
