#include "field_bits.h"

#include <algorithm>
#include <bit>

namespace tessivo {

void FieldBits::Read(const CellGrid& grid, int width, int height) {
  std::fill(words_.begin(), words_.end(), 0);
  const int lastX = std::min(width, kMaxFieldWidth) - 1;
  const int lastY = std::min(height, kMaxFieldHeight) - 1;
  for (int y = 1; y <= lastY; ++y) {
    const std::uint8_t* cells = grid.Row(y);
    std::uint64_t* words = Row(y);
    for (int x = 1; x <= lastX; ++x) {
      words[(x - 1) / 64] |= static_cast<std::uint64_t>(cells[x] & 1u) << ((x - 1) % 64);
    }
  }
}

void FieldBits::Write(CellGrid& grid, int width, int height) const {
  const int lastX = std::min(width, kMaxFieldWidth) - 1;
  const int lastY = std::min(height, kMaxFieldHeight) - 1;
  for (int y = 1; y <= lastY; ++y) {
    std::uint8_t* cells = grid.Row(y);
    for (int x = 1; x <= lastX; ++x) cells[x] = Cell(x, y);
  }
}

std::int64_t FieldBits::Population() const {
  std::int64_t population = 0;
  for (const std::uint64_t word : words_) population += std::popcount(word);
  return population;
}

}  // namespace tessivo
