#include "row_kernel_x86.h"

#if TESSIVO_X86_ROW_KERNELS

#include <immintrin.h>

#include "rule_lookup.h"

#define TESSIVO_AVX512_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace tessivo {
namespace {

TESSIVO_AVX512_VBMI inline __m512i Load(const std::uint8_t* at) {
  return _mm512_loadu_si512(at);
}

// 4 × left + 2 × centre + right for the 64 cells from `at`: one row's three bits of the
// pattern number. Cells are 0 or 1, so the sums never carry out of their byte.
TESSIVO_AVX512_VBMI inline __m512i RowBits(const std::uint8_t* at, __m512i centre) {
  const __m512i left = Load(at - 1);
  const __m512i right = Load(at + 1);
  __m512i bits = _mm512_add_epi8(left, left);
  bits = _mm512_add_epi8(bits, centre);
  bits = _mm512_add_epi8(bits, bits);
  return _mm512_add_epi8(bits, right);
}

}  // namespace

TESSIVO_AVX512_VBMI std::uint64_t Avx512VbmiRowKernel(const std::uint8_t* above,
                                                      const std::uint8_t* row,
                                                      const std::uint8_t* below, std::uint8_t* next,
                                                      std::uint64_t* changes, int blocks,
                                                      const RuleLookup& lookup) {
  const __m512i packed = _mm512_load_si512(lookup.packed.data());
  // Byte i of every 64-bit lane is 1 << i: picks the pattern's bit out of its byte.
  const __m512i bit = _mm512_set1_epi64(0x8040201008040201);
  // The look-up keeps all 64 bytes; it is written in the masked form because the plain
  // one trips -Wuninitialized inside GCC 12's own header.
  const __mmask64 everyByte = ~__mmask64{0};
  const __m512i one = _mm512_set1_epi8(1);
  std::uint64_t any = 0;
  for (int k = 0; k < blocks; ++k) {
    const int x = 1 + 64 * k;
    const __m512i centre = Load(row + x);
    // The pattern number is up + 8 × mid + 64 × down: its upper six bits (mid + 8 × down)
    // pick a byte of the packed rule, all 64 of which fit one register, and its lower three
    // (up) the bit inside that byte. 8 × down (at most 56) is a 16-bit shift that stays
    // within each byte.
    const __m512i low = RowBits(above + x, Load(above + x));
    const __m512i high = _mm512_add_epi8(RowBits(row + x, centre),
                                         _mm512_slli_epi16(RowBits(below + x, Load(below + x)), 3));
    const __m512i ruleByte = _mm512_maskz_permutexvar_epi8(everyByte, high, packed);
    const __mmask64 live = _mm512_test_epi8_mask(ruleByte, _mm512_shuffle_epi8(bit, low));
    const __mmask64 wasLive = _mm512_test_epi8_mask(centre, centre);
    _mm512_storeu_si512(next + x, _mm512_maskz_mov_epi8(live, one));
    changes[k] = _cvtmask64_u64(_kxor_mask64(live, wasLive));
    any |= changes[k];
  }
  return any;
}

}  // namespace tessivo

#endif
