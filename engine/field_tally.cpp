#include "field_tally.h"

#include <bit>
#include <cstddef>

#include "cell_field.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_MSC_VER)
#define TESSIVO_X86_TALLY 1
#define TESSIVO_POPCNT __attribute__((target("popcnt")))
#else
#define TESSIVO_X86_TALLY 0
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

std::uint64_t RowHash(const FieldBits& bits, int y) {
  const std::uint64_t* words = bits.Row(y);
  const std::uint64_t* keys =
      kKeys.data() + static_cast<std::ptrdiff_t>(y) * FieldBits::kBlocksPerRow;
  std::uint64_t hash = 0;
  for (int k = 0; k < FieldBits::kBlocksPerRow; ++k) hash += Mix(words[k]) * keys[k];
  return hash;
}

}  // namespace

// Inlined into functions built for one processor or another, whose std::popcount differs.
struct RowTally {
  static void Add(FieldTally& tally, int y, const std::uint64_t* changes,
                  std::uint32_t changedBlocks) {
    std::uint64_t* words = tally.bits_.Row(y);
    std::int64_t changed = 0;
    std::int64_t births = 0;
    const auto add = [&](int k) {
      const std::uint64_t change = changes[k];
      const std::uint64_t now = words[k] ^ change;
      words[k] = now;
      changed += std::popcount(change);
      births += std::popcount(change & now);
    };
    constexpr std::uint32_t kWholeRow = (std::uint32_t{1} << FieldBits::kBlocksPerRow) - 1;
    if (changedBlocks == kWholeRow) {
      // Every block of a full-width row, as in a busy field: one after the other, without
      // finding each.
      for (int k = 0; k < FieldBits::kBlocksPerRow; ++k) add(k);
    } else {
      for (; changedBlocks != 0; changedBlocks &= changedBlocks - 1) {
        add(std::countr_zero(changedBlocks));
      }
    }
    tally.changed_ += changed;
    tally.live_ += 2 * births - changed;
    tally.staleRows_[static_cast<std::size_t>(y) / 64] |= std::uint64_t{1} << (y % 64);
  }

  static void Count(FieldTally& tally, const FieldTally::Change* changes, int count) {
    std::int64_t changed = 0;
    std::int64_t births = 0;
    for (int i = 0; i < count; ++i) {
      changed += std::popcount(changes[i].cells);
      births += std::popcount(changes[i].births);
    }
    tally.changed_ += changed;
    tally.live_ += 2 * births - changed;
  }
};

namespace {

void AddRowPortably(FieldTally& tally, int y, const std::uint64_t* changes,
                    std::uint32_t changedBlocks) {
  RowTally::Add(tally, y, changes, changedBlocks);
}

void CountPortably(FieldTally& tally, const FieldTally::Change* changes, int count) {
  RowTally::Count(tally, changes, count);
}

#if TESSIVO_X86_TALLY
// The same with the processor's population count, which a build for any x86-64 cannot assume.
TESSIVO_POPCNT void AddRowWithPopcnt(FieldTally& tally, int y, const std::uint64_t* changes,
                                     std::uint32_t changedBlocks) {
  RowTally::Add(tally, y, changes, changedBlocks);
}

TESSIVO_POPCNT void CountWithPopcnt(FieldTally& tally, const FieldTally::Change* changes,
                                    int count) {
  RowTally::Count(tally, changes, count);
}

bool ProcessorHasPopcnt() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("popcnt");
}

#endif

// The processor's population count where it has one.
struct Counters {
  FieldTally::RowTallier rows = &AddRowPortably;
  FieldTally::PendingCounter pending = &CountPortably;

  Counters() {
#if TESSIVO_X86_TALLY
    if (ProcessorHasPopcnt()) {
      rows = &AddRowWithPopcnt;
      pending = &CountWithPopcnt;
    }
#endif
  }
};

const Counters& ChosenCounters() {
  static const Counters counters;
  return counters;
}

}  // namespace

FieldTally::FieldTally()
    : tallier_(ChosenCounters().rows), pendingCounter_(ChosenCounters().pending) {}

void FieldTally::Read(const CellField& field) {
  Read(field.Grid(field.SourceIndex()), field.Width(), field.Height());
}

void FieldTally::Read(const CellGrid& grid, int width, int height) {
  bits_.Read(grid, width, height);
  Recount();
}

void FieldTally::Assign(const FieldBits& cells) {
  bits_ = cells;
  Recount();
}

void FieldTally::Recount() {
  live_ = bits_.Population();
  changed_ = 0;
  pendingCount_ = 0;
  rowHashes_.fill(0);
  hash_ = 0;
  staleRows_.fill(~std::uint64_t{0});
}

std::uint64_t FieldTally::Hash() {
  for (std::size_t word = 0; word < kStaleWords; ++word) {
    for (std::uint64_t stale = staleRows_[word]; stale != 0; stale &= stale - 1) {
      const int y = static_cast<int>(64 * word) + std::countr_zero(stale);
      if (y >= FieldBits::kRows) break;
      std::uint64_t& rowHash = rowHashes_[static_cast<std::size_t>(y)];
      hash_ -= rowHash;
      rowHash = RowHash(bits_, y);
      hash_ += rowHash;
    }
    staleRows_[word] = 0;
  }
  return hash_;
}

std::uint64_t FieldTally::HashOf(const FieldBits& bits) {
  std::uint64_t hash = 0;
  for (int y = 0; y < FieldBits::kRows; ++y) hash += RowHash(bits, y);
  return hash;
}

}  // namespace tessivo
