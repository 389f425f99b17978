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
  ++edits_;
}

std::uint8_t CellField::Cell(int x, int y) const {
  if (x < 0 || x >= CellGrid::kColumns || y < 0 || y >= CellGrid::kRows) return 0;
  return grids_[static_cast<std::size_t>(source_)].Cell(x, y);
}

void CellField::SetCell(int x, int y, std::uint8_t state) {
  if (x < 1 || x >= width_ || y < 1 || y >= height_) return;
  grids_[static_cast<std::size_t>(source_)].SetCell(x, y, state != 0 ? 1 : 0);
  // The block now differs from the destination's copy, as if the last generation had changed
  // it: the next one computes it and the blocks around it.
  changedBlocks_[static_cast<std::size_t>(y)] |= BlockSet{1} << ((x - 1) / 64);
  quiet_ = false;
  ++edits_;
}

void CellField::FlipCell(int x, int y) {
  SetCell(x, y, Cell(x, y) ^ 1);
}

void CellField::ClearField() {
  grids_[static_cast<std::size_t>(source_)].Clear();
  ComputeAllNext();
  ++edits_;
}

void CellField::AssignCells(const FieldBits& cells) {
  CellGrid& grid = grids_[static_cast<std::size_t>(source_)];
  grid.Clear();
  cells.Write(grid, width_, height_);
  ComputeAllNext();
  ++edits_;
}

void CellField::ComputeAllNext() {
  rowsToComputeWhole_ = std::max(height_ - 1, 0);
  quiet_ = false;
}

RuleStates CellField::Rule() const {
  RuleStates rule;
  for (std::size_t p = 0; p < lookup_.next.size(); ++p) rule[p] = lookup_.next[p] != 0;
  return rule;
}

void CellField::TakeRule(const RuleTable& rule) {
  RuleLookup taken;
  taken.Build(rule);
  if (taken.packed == lookup_.packed) return;
  lookup_ = taken;
  ++ruleChanges_;
  rowsToComputeWhole_ = std::max(height_ - 1, 0);
}

}  // namespace tessivo
