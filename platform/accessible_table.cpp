#include "accessible_table.h"

#include <algorithm>

void TAccessibleTable::Reset(int columns, int rows, TAccessibleCellSource cells,
                             TAccessibleStateSource checked) {
  const bool usable = columns > 0 && rows > 0 && cells;
  columns_ = usable ? columns : 0;
  rows_ = usable ? rows : 0;
  cells_ = usable ? std::move(cells) : nullptr;
  checked_ = usable ? std::move(checked) : nullptr;
  focus_ = 0;
  marks_.assign(static_cast<std::size_t>(CellCount()), false);
  told_.assign(static_cast<std::size_t>(CellCount()), false);
  for (int index = 0; index < CellCount(); ++index) {
    told_[static_cast<std::size_t>(index)] = IsChecked(index);
  }
  marked_ = false;
}

bool TAccessibleTable::IsChecked(int index) const {
  return checked_ ? checked_(ColumnOf(index), RowOf(index)) : Describe(index).Checked;
}

int TAccessibleTable::IndexOf(int column, int row) const {
  if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return -1;
  return column + columns_ * row;
}

TAccessibleCell TAccessibleTable::Describe(int index) const {
  if (!Contains(index)) return {};
  return cells_(ColumnOf(index), RowOf(index));
}

TRect TAccessibleTable::CellRect(int index, int width, int height) const {
  if (!Contains(index)) return {};
  const int column = ColumnOf(index);
  const int row = RowOf(index);
  return {width * column / columns_, height * row / rows_, width * (column + 1) / columns_,
          height * (row + 1) / rows_};
}

int TAccessibleTable::CellAt(TPoint at, int width, int height) const {
  if (!IsTable() || at.X < 0 || at.Y < 0 || at.X >= width || at.Y >= height) return -1;
  return IndexOf(at.X * columns_ / width, at.Y * rows_ / height);
}

int TAccessibleTable::Neighbour(int index, TCellDirection direction) const {
  if (!Contains(index)) return -1;
  const int column = ColumnOf(index);
  const int row = RowOf(index);
  switch (direction) {
    case TCellDirection::Left:
      return IndexOf(column - 1, row);
    case TCellDirection::Right:
      return IndexOf(column + 1, row);
    case TCellDirection::Up:
      return IndexOf(column, row - 1);
    case TCellDirection::Down:
      return IndexOf(column, row + 1);
    case TCellDirection::Next:
      return Contains(index + 1) ? index + 1 : -1;
    case TCellDirection::Previous:
      return index - 1;
  }
  return -1;
}

void TAccessibleTable::SetFocusCell(int column, int row) {
  const int index = IndexOf(column, row);
  if (index >= 0) focus_ = index;
}

void TAccessibleTable::MarkChanged(int column, int row) {
  const int index = IndexOf(column, row);
  if (index < 0) return;
  marks_[static_cast<std::size_t>(index)] = true;
  marked_ = true;
}

std::vector<int> TAccessibleTable::TakeChangedCells() {
  std::vector<int> changed;
  for (int index = 0; index < CellCount() && marked_; ++index) {
    const auto at = static_cast<std::size_t>(index);
    if (!marks_[at]) continue;
    marks_[at] = false;
    const bool checked = IsChecked(index);
    if (checked == told_[at]) continue;
    told_[at] = checked;
    changed.push_back(index);
  }
  marked_ = false;
  return changed;
}
