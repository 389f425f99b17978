#include "changed_pixels_x86.h"

#if TESSIVO_X86_ROW_KERNELS

#include <immintrin.h>

#include "changed_pixels.h"

#define TESSIVO_AVX512 __attribute__((target("avx512f,avx512bw")))
// For the writer: puts the group walk and the stores into it as one function.
#define TESSIVO_AVX512_FLATTEN __attribute__((target("avx512f,avx512bw"), flatten))

namespace tessivo {
namespace {

// A block with fewer changes than this is written one change at a time. Measured on a whole
// 660 × 358 image, every block with the same number of changes at random places: a block's
// masked stores cost about what 5 single stores do (4 changes a block: 13.9 µs a generation
// one by one, 15.8 µs with masked stores; 5 changes: 16.8 and 16.5 µs; 12: 34.6 and 18.7).
constexpr int kFewestChangesForStores = 5;

// Stores 16 pixels with one masked store, each coloured after its cell.
struct Store16 {
  std::uint32_t* pixels;
  const std::uint8_t* states;
  __m512i dead;
  __m512i live;

  TESSIVO_AVX512 void operator()(int x, std::uint32_t changed) const {
    const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(states + x));
    const auto lives =
        static_cast<__mmask16>(~_mm_movemask_epi8(_mm_cmpeq_epi8(cells, _mm_setzero_si128())));
    _mm512_mask_storeu_epi32(pixels + x, static_cast<__mmask16>(changed),
                             _mm512_mask_blend_epi32(lives, dead, live));
  }
};

}  // namespace

TESSIVO_AVX512_FLATTEN void Avx512ChangedPixelWriter(std::uint32_t* pixels,
                                                     const std::uint8_t* states,
                                                     const std::uint64_t* changes, int blocks,
                                                     std::uint32_t deadColour,
                                                     std::uint32_t liveColour) {
  changed_pixels::EachChange each{pixels, states, deadColour, liveColour};
  Store16 store{pixels, states, _mm512_set1_epi32(static_cast<int>(deadColour)),
                _mm512_set1_epi32(static_cast<int>(liveColour))};
  changed_pixels::ForEachGroup<16>(changes, blocks, kFewestChangesForStores, each, store);
}

}  // namespace tessivo

#endif
