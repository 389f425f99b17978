#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "field_bits.h"

namespace tessivo {

class CellField;

// What statistics need of every generation, gathered from the changes a run reports (a row
// painter's masks, see RowPainter) rather than by reading the field again: the field as bits,
// how many cells live, and how many changed in the generation; and, when asked for, a hash of
// the field for telling generations apart.
//
// The bits follow the run by one XOR per changed 64-cell block; the births of a block are its
// changed cells that are now live. The cells are counted with the processor's population count
// where it has one, which cannot be inlined into code built for any x86-64: a row is tallied by
// one call, or, when a single block of it changed (most rows of a quiet field), here, its
// counting left for later with a few hundred others. The hash is the sum, over the blocks, of a mix
// of the block's bits times a random odd key of the block's place, so it differs for any two fields
// that differ in one block only. It is kept row by row and figured again only for the rows
// changed since it was last asked for: a run pays for it only when something compares
// generations, and then in proportion to what changed.
class FieldTally {
 public:
  FieldTally();

  // Starts from the current generation of `field`, reading its grid once.
  void Read(const CellField& field);
  // Starts from the cells x 1 to width − 1, y 1 to height − 1 of `grid`.
  void Read(const CellGrid& grid, int width, int height);
  // Starts from `cells`.
  void Assign(const FieldBits& cells);

  // Row y of the generation being computed changed where `changes` says (as PaintRow), in the
  // blocks `changedBlocks` names (bit k for block k; see BlockRowPainter).
  void AddRow(int y, const std::uint64_t* changes, std::uint32_t changedBlocks) {
    if ((changedBlocks & (changedBlocks - 1)) == 0 && pendingCount_ < kPending) {
      // One block, as in most rows of a field that has almost settled: its bits here, its
      // cells counted later with others (there is no population count to inline here).
      const int k = std::countr_zero(changedBlocks);
      if (k >= FieldBits::kBlocksPerRow) return;
      std::uint64_t* word = bits_.Row(y) + k;
      const std::uint64_t change = changes[k];
      const std::uint64_t now = *word ^ change;
      *word = now;
      pending_[static_cast<std::size_t>(pendingCount_++)] = {change, change & now};
      staleRows_[static_cast<std::size_t>(y) / 64] |= std::uint64_t{1} << (y % 64);
    } else {
      // One call for the whole row, so that a painter's PaintRow, inlined into the engine's
      // loop, stays small.
      tallier_(*this, y, changes, changedBlocks);
    }
  }
  // The same, the changed blocks found from `changes` (`blocks` of them).
  void AddRow(int y, const std::uint64_t* changes, int blocks) {
    std::uint32_t changedBlocks = 0;
    for (int k = 0; k < blocks; ++k) changedBlocks |= std::uint32_t{changes[k] != 0} << k;
    AddRow(y, changes, changedBlocks);
  }

  // Ends the generation and gives how many cells it changed.
  std::int64_t EndGeneration() {
    CountPending();
    const std::int64_t changed = changed_;
    changed_ = 0;
    return changed;
  }

  std::int64_t Live() const { return live_; }
  const FieldBits& Bits() const { return bits_; }

  // The hash of the field: equal fields have equal hashes.
  std::uint64_t Hash();
  // The hash of any field as bits, as Hash() would be for it.
  static std::uint64_t HashOf(const FieldBits& bits);

  // Adds row y's changes to `tally` (see AddRow).
  using RowTallier = void (*)(FieldTally& tally, int y, const std::uint64_t* changes,
                              std::uint32_t changedBlocks);
  // A changed block waiting to be counted: its changed cells, and those of them now live.
  struct Change {
    std::uint64_t cells;
    std::uint64_t births;
  };
  // Counts `count` waiting changes into `tally`.
  using PendingCounter = void (*)(FieldTally& tally, const Change* changes, int count);

 private:
  friend struct RowTally;

  // Every row's hash to be figured again; the population from the bits.
  void Recount();
  // Counts the waiting changes (those of one-block rows) into the generation's.
  void CountPending() {
    if (pendingCount_ == 0) return;
    pendingCounter_(*this, pending_.data(), pendingCount_);
    pendingCount_ = 0;
  }

  static constexpr int kPending = 256;

  static constexpr std::size_t kStaleWords = (FieldBits::kRows + 63) / 64;

  FieldBits bits_;
  RowTallier tallier_;
  PendingCounter pendingCounter_;
  std::array<Change, kPending> pending_;
  int pendingCount_ = 0;
  std::int64_t live_ = 0;
  std::int64_t changed_ = 0;
  // Each row's part of the hash, and the rows changed since: bit y % 64 of word y / 64.
  std::array<std::uint64_t, FieldBits::kRows> rowHashes_{};
  std::array<std::uint64_t, kStaleWords> staleRows_{};
  std::uint64_t hash_ = 0;
};

}  // namespace tessivo
