#pragma once

// The generation step written out exactly as the automaton is defined, cell by cell: nine
// byte reads, one table read, one compare. The tests hold the real engine to it.

#include <cstdint>
#include <vector>

#include "field_painter.h"
#include "rule_table.h"

namespace tessivo::testing {

class LiteralField {
 public:
  static constexpr int kColumns = 661;
  static constexpr int kRows = 359;

  void ResetField(int width, int height) {
    width_ = width;
    height_ = height;
    for (auto& grid : grids_) grid.assign(kColumns * kRows, 0);
    At(0, width / 2, height / 2) = 1;
    source_ = 0;
  }

  void RunGenerations(std::int32_t n, const RuleTable& rule, FieldPainter& painter) {
    for (std::int32_t g = 0; g < n; ++g) {
      const int destination = source_ ^ 1;
      for (int y = 1; y <= height_ - 1; ++y) {
        for (int x = 1; x <= width_ - 1; ++x) {
          const int p = At(source_, x - 1, y - 1) * 4 + At(source_, x, y - 1) * 2 +
                        At(source_, x + 1, y - 1) * 1 + At(source_, x - 1, y) * 32 +
                        At(source_, x, y) * 16 + At(source_, x + 1, y) * 8 +
                        At(source_, x - 1, y + 1) * 256 + At(source_, x, y + 1) * 128 +
                        At(source_, x + 1, y + 1) * 64;
          const std::uint8_t s = rule.NextState(p);
          At(destination, x, y) = s;
          if (s != At(source_, x, y)) painter.PaintCell(x, y, s);
        }
        if (y % 50 == 0) painter.PresentAndYield();
      }
      source_ = destination;
    }
  }

  // Edits the current generation as CellField does: only the computed cells, x 1 to W − 1
  // and y 1 to H − 1, can be set.
  void SetCell(int x, int y, std::uint8_t state) {
    if (x < 1 || x >= width_ || y < 1 || y >= height_) return;
    At(source_, x, y) = state != 0 ? 1 : 0;
  }
  void Clear() {
    for (int x = 0; x < kColumns; ++x)
      for (int y = 0; y < kRows; ++y) At(source_, x, y) = 0;
  }

  std::uint8_t Cell(int grid, int x, int y) const {
    return grids_[grid][static_cast<std::size_t>(x * kRows + y)];
  }
  int SourceIndex() const { return source_; }

 private:
  std::uint8_t& At(int grid, int x, int y) {
    return grids_[grid][static_cast<std::size_t>(x * kRows + y)];  // column-major, as [x][y]
  }

  std::vector<std::uint8_t> grids_[2];
  int source_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace tessivo::testing
