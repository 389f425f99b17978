#include "cell_field.h"

#include <algorithm>

namespace tessivo {

void CellField::ResetField(int width, int height) {
  width_ = std::clamp(width, 0, kMaxFieldWidth);
  height_ = std::clamp(height, 0, kMaxFieldHeight);
  blocks_ = width_ > 1 ? (width_ - 1 + 63) / 64 : 0;
  allBlocks_ = (BlockSet{1} << blocks_) - 1;
  for (CellGrid& grid : grids_) grid.Clear();
  grids_[0].SetCell(width_ / 2, height_ / 2, 1);
  source_ = 0;
  // Grid 1 holds no generation yet, so the first one is computed whole.
  changedBlocks_.fill(0);
  rowsToComputeWhole_ = std::max(height_ - 1, 0);
  quiet_ = false;
}

void CellField::TakeRule(const RuleTable& rule) {
  RuleLookup taken;
  taken.Build(rule);
  if (taken.packed == lookup_.packed) return;
  lookup_ = taken;
  rowsToComputeWhole_ = std::max(height_ - 1, 0);
}

}  // namespace tessivo
