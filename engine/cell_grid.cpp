#include "cell_grid.h"

#include <cstring>

namespace tessivo {

CellGrid::CellGrid() : rows_(new PaddedRow[kRows]()) {}

void CellGrid::Clear() {
  std::memset(rows_.get(), 0, sizeof(PaddedRow) * kRows);
}

}  // namespace tessivo
