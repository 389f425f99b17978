#include "field_tally.h"

#include <bit>
#include <cstddef>

#include "cell_field.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_MSC_VER)
#define TESSIVO_X86_POPCNT 1
#define TESSIVO_POPCNT __attribute__((target("popcnt")))
#else
#define TESSIVO_X86_POPCNT 0
#endif

namespace tessivo {
namespace {

constexpr std::size_t kKeyCount =
    static_cast<std::size_t>(FieldBits::kRows) * FieldBits::kBlocksPerRow;

constexpr std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// One random odd key for each block of the field, the same in every run and on every system.
constexpr std::array<std::uint64_t, kKeyCount> MakeKeys() {
  std::array<std::uint64_t, kKeyCount> keys{};
  std::uint64_t state = 0x7E55170C0FFEEu;
  for (std::uint64_t& key : keys) key = SplitMix64(state) | 1u;
  return keys;
}

constexpr std::array<std::uint64_t, kKeyCount> kKeys = MakeKeys();

// Folds a block's high bits into its low ones before the multiplication, whose low bits see
// only the low bits of what it multiplies. A bijection, and 0 for an empty block.
inline std::uint64_t Mix(std::uint64_t word) {
  return word ^ (word >> 29);
}

template <bool kHash>
inline FieldTally::RowCounts TallyRow(std::uint64_t* words, const std::uint64_t* changes,
                                      int blocks, const std::uint64_t* keys) {
  std::int64_t changed = 0;
  std::int64_t births = 0;
  std::uint64_t hash = 0;
  for (int k = 0; k < blocks; ++k) {
    const std::uint64_t change = changes[k];
    const std::uint64_t now = words[k] ^ change;
    words[k] = now;
    changed += std::popcount(change);
    births += std::popcount(change & now);
    if constexpr (kHash) hash += Mix(now) * keys[k];
  }
  return {changed, births, hash};
}

FieldTally::RowCounts CountRow(std::uint64_t* words, const std::uint64_t* changes, int blocks,
                               const std::uint64_t* keys) {
  return TallyRow<false>(words, changes, blocks, keys);
}

FieldTally::RowCounts CountAndHashRow(std::uint64_t* words, const std::uint64_t* changes,
                                      int blocks, const std::uint64_t* keys) {
  return TallyRow<true>(words, changes, blocks, keys);
}

#if TESSIVO_X86_POPCNT
// The same with the processor's population count, which a build for any x86-64 cannot assume.
TESSIVO_POPCNT FieldTally::RowCounts CountRowPopcnt(std::uint64_t* words,
                                                    const std::uint64_t* changes, int blocks,
                                                    const std::uint64_t* keys) {
  return TallyRow<false>(words, changes, blocks, keys);
}

TESSIVO_POPCNT FieldTally::RowCounts CountAndHashRowPopcnt(std::uint64_t* words,
                                                           const std::uint64_t* changes, int blocks,
                                                           const std::uint64_t* keys) {
  return TallyRow<true>(words, changes, blocks, keys);
}

bool ProcessorHasPopcnt() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt");
}
#endif

struct Talliers {
  FieldTally::RowTallier counting = &CountRow;
  FieldTally::RowTallier hashing = &CountAndHashRow;

  Talliers() {
#if TESSIVO_X86_POPCNT
    if (ProcessorHasPopcnt()) {
      counting = &CountRowPopcnt;
      hashing = &CountAndHashRowPopcnt;
    }
#endif
  }
};

const Talliers& ChosenTalliers() {
  static const Talliers talliers;
  return talliers;
}

std::uint64_t RowHash(const std::uint64_t* words, const std::uint64_t* keys) {
  std::uint64_t hash = 0;
  for (int k = 0; k < FieldBits::kBlocksPerRow; ++k) hash += Mix(words[k]) * keys[k];
  return hash;
}

}  // namespace

FieldTally::FieldTally() : tallier_(ChosenTalliers().hashing) {}

const std::uint64_t* FieldTally::Keys(int y) {
  return kKeys.data() + static_cast<std::ptrdiff_t>(y) * FieldBits::kBlocksPerRow;
}

void FieldTally::Read(const CellField& field) {
  Read(field.Grid(field.SourceIndex()), field.Width(), field.Height());
}

void FieldTally::Read(const CellGrid& grid, int width, int height) {
  bits_.Read(grid, width, height);
  live_ = bits_.Population();
  changed_ = 0;
  if (hashing_) {
    hashing_ = false;
    KeepHash(true);
  }
}

void FieldTally::KeepHash(bool keep) {
  if (keep && !hashing_) {
    hash_ = 0;
    for (int y = 0; y < FieldBits::kRows; ++y) {
      rowHashes_[static_cast<std::size_t>(y)] = RowHash(bits_.Row(y), Keys(y));
      hash_ += rowHashes_[static_cast<std::size_t>(y)];
    }
  }
  hashing_ = keep;
  tallier_ = keep ? ChosenTalliers().hashing : ChosenTalliers().counting;
}

std::uint64_t FieldTally::HashOf(const FieldBits& bits) {
  std::uint64_t hash = 0;
  for (int y = 0; y < FieldBits::kRows; ++y) hash += RowHash(bits.Row(y), Keys(y));
  return hash;
}

}  // namespace tessivo
