#include "changed_pixels_x86.h"

#if TESSIVO_X86_ROW_KERNELS

#include <immintrin.h>

#include "changed_pixels.h"

#define TESSIVO_AVX2 __attribute__((target("avx2")))
// For the writer: puts the group walk and the stores into it as one function.
#define TESSIVO_AVX2_FLATTEN __attribute__((target("avx2"), flatten))

namespace tessivo {
namespace {

// A block with fewer changes than this is written one change at a time. Measured on a whole
// 660 × 358 image, every block with the same number of changes at random places: a block's
// masked stores cost about what 7 single stores do (6 changes a block: 19.1 µs a generation
// one by one, 20.0 µs with masked stores; 7 changes: 21.9 and 20.5 µs; 12: 34.5 and 23.1).
constexpr int kFewestChangesForStores = 7;

// Stores 8 pixels with one masked store, each coloured after its cell.
struct Store8 {
  std::uint32_t* pixels;
  const std::uint8_t* states;
  __m256i dead;
  // dead ^ live: turns a dead lane live where it is masked in.
  __m256i toLive;
  // Lane i holds 1 << i: picks the lane's bit out of the mask.
  __m256i laneBit;

  TESSIVO_AVX2 void operator()(int x, std::uint32_t changed) const {
    const __m256i cells =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(states + x)));
    const __m256i colour = _mm256_xor_si256(
        dead, _mm256_and_si256(toLive, _mm256_cmpgt_epi32(cells, _mm256_setzero_si256())));
    const __m256i mask = _mm256_cmpeq_epi32(
        _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(changed)), laneBit), laneBit);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(pixels + x), mask, colour);
  }
};

}  // namespace

TESSIVO_AVX2_FLATTEN void Avx2ChangedPixelWriter(std::uint32_t* pixels, const std::uint8_t* states,
                                                 const std::uint64_t* changes, int blocks,
                                                 std::uint32_t deadColour,
                                                 std::uint32_t liveColour) {
  changed_pixels::EachChange each{pixels, states, deadColour, liveColour};
  Store8 store{pixels, states, _mm256_set1_epi32(static_cast<int>(deadColour)),
               _mm256_set1_epi32(static_cast<int>(deadColour ^ liveColour)),
               _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128)};
  changed_pixels::ForEachGroup<8>(changes, blocks, kFewestChangesForStores, each, store);
}

}  // namespace tessivo

#endif
