#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tessivo {

// The largest field a run computes: the display's 660 × 358 cells. Cells with x 1 to W − 1
// and y 1 to H − 1 are computed; column 0, column W, row 0 and row H form a dead frame.
constexpr int kMaxFieldWidth = 660;
constexpr int kMaxFieldHeight = 358;

// One generation of the field: 661 × 359 cell states, 0 dead and 1 live.
//
// Stored row by row, each row padded to a whole number of 64-cell blocks plus slack, so that
// the row kernels can read and write whole blocks without checking where the row ends. The
// padding always holds 0, like the frame.
class CellGrid {
 public:
  static constexpr int kColumns = kMaxFieldWidth + 1;
  static constexpr int kRows = kMaxFieldHeight + 1;
  static constexpr int kRowStride = 768;

  CellGrid();

  std::uint8_t Cell(int x, int y) const { return Row(y)[x]; }
  void SetCell(int x, int y, std::uint8_t state) { Row(y)[x] = state; }

  const std::uint8_t* Row(int y) const { return rows_[static_cast<std::size_t>(y)].cells; }
  std::uint8_t* Row(int y) { return rows_[static_cast<std::size_t>(y)].cells; }

  void Clear();

 private:
  // Each row starts on a cache line, so that a kernel's block loads split across as few
  // lines as they can.
  struct alignas(64) PaddedRow {
    std::uint8_t cells[kRowStride];
  };

  std::unique_ptr<PaddedRow[]> rows_;
};

}  // namespace tessivo
