#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cell_grid.h"

namespace tessivo {

// One generation of the field packed one bit per cell, in the layout of the engine's change
// masks (see RowPainter): bit i of Row(y)[k] is cell x = 1 + 64k + i. A row's changes then
// apply with one XOR per block, so the bits follow a run from what it reports, without reading
// the grids. Bits outside the field (the frame, past the last column) are always 0.
class FieldBits {
 public:
  static constexpr int kBlocksPerRow = (kMaxFieldWidth - 1 + 63) / 64;
  static constexpr int kRows = kMaxFieldHeight + 1;

  FieldBits() : words_(static_cast<std::size_t>(kRows) * kBlocksPerRow, 0) {}

  // The cells x 1 to width − 1, y 1 to height − 1 of `grid` (a width or height beyond the
  // grid's is limited to it); every other bit 0.
  void Read(const CellGrid& grid, int width, int height);

  // Writes the cells x 1 to width − 1, y 1 to height − 1 into `grid`, leaving the others.
  void Write(CellGrid& grid, int width, int height) const;

  std::uint64_t* Row(int y) {
    return words_.data() + static_cast<std::ptrdiff_t>(y) * kBlocksPerRow;
  }
  const std::uint64_t* Row(int y) const {
    return words_.data() + static_cast<std::ptrdiff_t>(y) * kBlocksPerRow;
  }
  std::uint8_t Cell(int x, int y) const {
    return static_cast<std::uint8_t>((Row(y)[(x - 1) / 64] >> ((x - 1) % 64)) & 1u);
  }

  std::int64_t Population() const;

  friend bool operator==(const FieldBits&, const FieldBits&) = default;

 private:
  std::vector<std::uint64_t> words_;
};

}  // namespace tessivo
