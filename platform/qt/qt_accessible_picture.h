#pragma once

// A picture as assistive technology sees it through Qt: an image with a name and a
// description, or, once it has cells (accessible_table.h), a table of check boxes, one of
// which the keyboard cursor focuses; a check box can be toggled by assistive technology too.
// The layer's table model decides everything; this only puts it into Qt's accessibility.
//
// Check boxes rather than table cells: a screen reader (Orca) then says each cell's state as
// the cursor arrives and when Space flips it, and reads the one cell a vertical move lands
// on, not its whole row of 32.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "accessible_table.h"

class QAccessibleInterface;

namespace qt_platform {

// What the picture's interfaces read; shared with them, since Qt may still hold them while
// the widget is taken apart.
struct PictureModel {
  std::shared_ptr<const TAccessibleTable> table;
  // Asks for the cell to be toggled, as a click would.
  std::function<void(int index)> toggle;

  bool IsTable() const { return table && table->IsTable(); }
};

class AccessiblePicture {
 public:
  // `toggle` runs when assistive technology asks for a cell to be toggled.
  AccessiblePicture(QWidget& picture, std::function<void(int index)> toggle);

  // The interface Qt asks the picture for.
  QAccessibleInterface* CreateAccessible();

  void SetTable(std::shared_ptr<const TAccessibleTable> table);
  static bool Listening();
  void CellsChanged(const std::vector<int>& cells);
  void FocusMoved();
  // The picture took the keyboard focus: after Qt has reported the picture focused, the
  // cursor's cell is.
  void FocusIn();

 private:
  void ReportFocusCell();

  QWidget& picture_;
  std::shared_ptr<PictureModel> model_;
};

}  // namespace qt_platform
