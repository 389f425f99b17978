#pragma once

#include <functional>
#include <string>

// What assistive technology reports of one cell of a picture shown to it as a table: its
// name, its description, and whether it is checked.
struct TAccessibleCell {
  std::string Name{};
  std::string Description{};
  bool Checked = false;
};

// Describes the cell at a column and row of the table.
using TAccessibleCellSource = std::function<TAccessibleCell(int column, int row)>;
// Whether the cell at a column and row is checked, which is asked far more often than the rest.
using TAccessibleStateSource = std::function<bool(int column, int row)>;
