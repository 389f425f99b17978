#pragma once

// A picture as assistive technology sees it: an image with a name and a description, or,
// once it is given a table, a table of checkable cells, one of which the keyboard cursor
// focuses. The cells are described by the window's code when asked.
//
// While no assistive technology listens, telling it of changes costs one test of
// QAccessible::isActive(). While one listens, the cells changed since the window last handled
// its messages are reported then, each once: a random rule toggles cells thousands of times.

#include <QWidget>
#include <memory>
#include <vector>

#include "accessible_cell.h"

class QAccessibleInterface;

namespace qt_platform {

// What the picture's interface reads; shared with it, since Qt may still hold the interface
// while the widget is taken apart.
struct PictureTable {
  int columns = 0;
  int rows = 0;
  TAccessibleCellSource cells;
  int cursorColumn = 0;
  int cursorRow = 0;

  bool IsTable() const { return columns > 0 && rows > 0 && cells; }
  int CellCount() const { return IsTable() ? columns * rows : 0; }
};

class AccessiblePicture {
 public:
  explicit AccessiblePicture(QWidget& picture);

  // The interface Qt asks the picture for.
  QAccessibleInterface* CreateAccessible();

  void SetTable(int columns, int rows, TAccessibleCellSource cells);
  void CellChanged(int column, int row);
  void SetCursor(int column, int row);
  // The picture took the keyboard focus: after Qt has reported the picture focused, the
  // cursor's cell is.
  void FocusIn();

 private:
  void ReportChangedCells();
  void ReportCursorCell();

  QWidget& picture_;
  std::shared_ptr<PictureTable> table_;
  // The cells changed since they were last reported, by index, and whether a report waits.
  std::vector<bool> changed_;
  bool reportPosted_ = false;
};

}  // namespace qt_platform
