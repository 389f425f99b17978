#pragma once

// A picture as assistive technology sees it when it is a table of cells that can each be
// turned on and off (the rule editor): which cell lies where, which one a point is over,
// which one lies beside another, which one the keyboard's cursor is on, and which ones
// changed their state and must be told of. Each platform only translates this into its own
// accessibility (AT-SPI through Qt, MSAA on Windows).
//
// Cells are numbered row by row: cell (column, row) is number column + columns × row.

#include <functional>
#include <string>
#include <vector>

#include "accessible_cell.h"
#include "geometry.h"

enum class TCellDirection { Left, Right, Up, Down, Next, Previous };

class TAccessibleTable {
 public:
  // A table of columns × rows cells, which `cells` describes and `checked` tells the state of
  // (none: the description's); 0 × 0 (or no source) is none. What the cells show now is what
  // assistive technology is taken to know.
  void Reset(int columns, int rows, TAccessibleCellSource cells,
             TAccessibleStateSource checked = nullptr);

  bool IsTable() const { return columns_ > 0; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int CellCount() const { return columns_ * rows_; }

  // The cell at (column, row), or −1 outside the table; and back.
  int IndexOf(int column, int row) const;
  int ColumnOf(int index) const { return index % columns_; }
  int RowOf(int index) const { return index / columns_; }
  bool Contains(int index) const { return index >= 0 && index < CellCount(); }

  TAccessibleCell Describe(int index) const;

  // The cells divide a picture of width × height evenly: where a cell lies in it, and which
  // cell a point of it is over (−1 for a point outside the picture).
  TRect CellRect(int index, int width, int height) const;
  int CellAt(TPoint at, int width, int height) const;

  // The cell beside one, −1 at the table's edge. Next and Previous go row by row.
  int Neighbour(int index, TCellDirection direction) const;

  // The keyboard's cursor: the cell that has the focus while the picture has it.
  void SetFocusCell(int column, int row);
  int FocusCell() const { return focus_; }

  // A cell's state may have changed (a click, a random rule, an undo: many times over, some
  // back to where they were). Whether anybody listens or not, the states are followed, so that
  // one who comes later hears of the changes from then on.
  void MarkChanged(int column, int row);
  bool HasMarks() const { return marked_; }
  // The cells whose state now differs from the one assistive technology was last told, each
  // once, in order; they are taken as told. The marks are cleared.
  std::vector<int> TakeChangedCells();

 private:
  int columns_ = 0;
  int rows_ = 0;
  TAccessibleCellSource cells_;
  int focus_ = 0;
  std::vector<bool> marks_;
  std::vector<bool> told_;
  TAccessibleStateSource checked_;
  bool marked_ = false;

  bool IsChecked(int index) const;
};
