#include "cell_grid.h"

#include <cstring>

namespace tessivo {

CellGrid::CellGrid() : cells_(new std::uint8_t[kRowStride * kRows]()) {}

void CellGrid::Clear() { std::memset(cells_.get(), 0, kRowStride * kRows); }

}  // namespace tessivo
