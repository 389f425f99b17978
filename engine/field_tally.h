#pragma once

#include <array>
#include <cstdint>

#include "field_bits.h"

namespace tessivo {

class CellField;

// What statistics need of every generation, gathered from the changes a run reports (a row
// painter's masks, see RowPainter) rather than by reading the field again: the field as bits,
// how many cells live, how many changed in the generation, and a hash of the field for telling
// generations apart.
//
// The bits follow the run by one XOR per 64-cell block; the births of a block are the changed
// cells that are now live. The hash is the sum, over the blocks, of a mix of the block's bits
// times a random odd key of the block's place: it changes with any single block, and a row's
// part of it is refigured when the row changes. It costs about as much again as the counting,
// so it can be turned off when nobody compares generations.
class FieldTally {
 public:
  FieldTally();

  // Starts from the current generation of `field`, reading its grid once.
  void Read(const CellField& field);
  // Starts from the cells x 1 to width − 1, y 1 to height − 1 of `grid`.
  void Read(const CellGrid& grid, int width, int height);

  // Row y of the generation being computed changed where `changes` says (as PaintRow).
  void AddRow(int y, const std::uint64_t* changes, int blocks) {
    const RowCounts counts = tallier_(bits_.Row(y), changes, blocks, Keys(y));
    changed_ += counts.changed;
    live_ += 2 * counts.births - counts.changed;
    if (hashing_) {
      hash_ += counts.hash - rowHashes_[static_cast<std::size_t>(y)];
      rowHashes_[static_cast<std::size_t>(y)] = counts.hash;
    }
  }

  // Ends the generation and gives how many cells it changed.
  std::int64_t EndGeneration() {
    const std::int64_t changed = changed_;
    changed_ = 0;
    return changed;
  }

  std::int64_t Live() const { return live_; }
  const FieldBits& Bits() const { return bits_; }

  // Whether the hash is kept; turning it on figures it from the bits.
  void KeepHash(bool keep);
  bool KeepsHash() const { return hashing_; }
  // The hash of the field (only while it is kept): equal fields have equal hashes.
  std::uint64_t Hash() const { return hash_; }
  // The hash of any field as bits, as Hash() would be for it.
  static std::uint64_t HashOf(const FieldBits& bits);

  // One row's share of the counts, and its part of the hash when keys are given.
  struct RowCounts {
    std::int64_t changed;
    std::int64_t births;
    std::uint64_t hash;
  };
  using RowTallier = RowCounts (*)(std::uint64_t* words, const std::uint64_t* changes, int blocks,
                                   const std::uint64_t* keys);

 private:
  static const std::uint64_t* Keys(int y);

  FieldBits bits_;
  std::array<std::uint64_t, FieldBits::kRows> rowHashes_{};
  RowTallier tallier_;
  std::int64_t live_ = 0;
  std::int64_t changed_ = 0;
  std::uint64_t hash_ = 0;
  bool hashing_ = true;
};

}  // namespace tessivo
