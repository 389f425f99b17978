#include "cell_field.h"

#include <algorithm>

namespace tessivo {

void CellField::ResetField(int width, int height) {
  width_ = std::clamp(width, 0, kMaxFieldWidth);
  height_ = std::clamp(height, 0, kMaxFieldHeight);
  blocks_ = width_ > 1 ? (width_ - 1 + 63) / 64 : 0;
  for (CellGrid& grid : grids_) grid.Clear();
  grids_[0].SetCell(width_ / 2, height_ / 2, 1);
  source_ = 0;
}

}  // namespace tessivo
