#include "row_kernel_x86.h"

#if TESSIVO_X86_ROW_KERNELS

#include <immintrin.h>

#include "rule_lookup.h"

#define TESSIVO_AVX2 __attribute__((target("avx2")))

namespace tessivo {
namespace {

struct Avx2Tables {
  // Byte i of quarter q (in both 128-bit lanes) is packed[16q + i]: the eight patterns whose
  // number divided by 8 is 16q + i, one bit each.
  __m256i quarter[4];
  // Byte i of every 64-bit lane is 1 << i: picks the pattern's bit out of its byte.
  __m256i bit;
  __m256i one;
};

TESSIVO_AVX2 inline __m256i Load(const std::uint8_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// 4 × left + 2 × centre + right for the 32 cells from `at`: one row's three bits of the
// pattern number. Cells are 0 or 1, so the sums never carry out of their byte.
TESSIVO_AVX2 inline __m256i RowBits(const std::uint8_t* at, __m256i centre) {
  const __m256i left = Load(at - 1);
  const __m256i right = Load(at + 1);
  __m256i bits = _mm256_add_epi8(left, left);
  bits = _mm256_add_epi8(bits, centre);
  bits = _mm256_add_epi8(bits, bits);
  return _mm256_add_epi8(bits, right);
}

// Computes the 32 cells from x and returns the bit mask of those that change.
TESSIVO_AVX2 inline std::uint32_t Compute32(const std::uint8_t* above, const std::uint8_t* row,
                                            const std::uint8_t* below, std::uint8_t* next, int x,
                                            const Avx2Tables& tables) {
  const __m256i centre = Load(row + x);
  // The pattern number is up + 8 × mid + 64 × down: its upper six bits (mid + 8 × down)
  // pick a byte of the packed rule and its lower three (up) the bit inside that byte.
  // 8 × down (at most 56) is a 16-bit shift that stays within each byte.
  const __m256i low = RowBits(above + x, Load(above + x));
  const __m256i high = _mm256_add_epi8(RowBits(row + x, centre),
                                       _mm256_slli_epi16(RowBits(below + x, Load(below + x)), 3));
  // A byte shuffle looks up 16 entries by the low four bits of each index; bits 4 and 5 of
  // `high` choose among the four quarters. Shifted up to bit 7, where the blend reads its
  // choice; the 16-bit shifts carry bits into the neighbouring byte only below bit 7.
  const __m256i bit4 = _mm256_slli_epi16(high, 3);
  const __m256i bit5 = _mm256_slli_epi16(high, 2);
  const __m256i lowerHalf = _mm256_blendv_epi8(_mm256_shuffle_epi8(tables.quarter[0], high),
                                               _mm256_shuffle_epi8(tables.quarter[1], high), bit4);
  const __m256i upperHalf = _mm256_blendv_epi8(_mm256_shuffle_epi8(tables.quarter[2], high),
                                               _mm256_shuffle_epi8(tables.quarter[3], high), bit4);
  const __m256i ruleByte = _mm256_blendv_epi8(lowerHalf, upperHalf, bit5);
  const __m256i state =
      _mm256_min_epu8(_mm256_and_si256(ruleByte, _mm256_shuffle_epi8(tables.bit, low)), tables.one);
  const std::uint32_t same =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(state, centre)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(next + x), state);
  return ~same;
}

}  // namespace

TESSIVO_AVX2 std::uint64_t Avx2RowKernel(const std::uint8_t* above, const std::uint8_t* row,
                                         const std::uint8_t* below, std::uint8_t* next,
                                         std::uint64_t* changes, int blocks,
                                         const RuleLookup& lookup) {
  Avx2Tables tables;
  for (int q = 0; q < 4; ++q) {
    tables.quarter[q] = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(lookup.packed.data() + 16 * q)));
  }
  tables.bit = _mm256_set1_epi64x(0x8040201008040201);
  tables.one = _mm256_set1_epi8(1);
  std::uint64_t any = 0;
  for (int k = 0; k < blocks; ++k) {
    const int x = 1 + 64 * k;
    const std::uint64_t first = Compute32(above, row, below, next, x, tables);
    const std::uint64_t second = Compute32(above, row, below, next, x + 32, tables);
    changes[k] = first | (second << 32);
    any |= changes[k];
  }
  return any;
}

}  // namespace tessivo

#endif
