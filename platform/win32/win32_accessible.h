#pragma once

// What assistive technology (Microsoft Active Accessibility) reads of a control where
// Windows' own account of its window falls short: the name and description the layer gives
// it, a status line's changing text, and a picture shown as a table of checkable cells, with
// the cell the keyboard cursor is on as the focused one.
//
// Windows asks a window for its account with WM_GETOBJECT. The answer is an IAccessible of
// the program's own, which hands whatever it does not know itself on to the one Windows
// makes for the window (its place, its parent, its state, an edit field's value).

#include "win32_api.h"  // IWYU pragma: export

#include <string>

#include "accessible_cell.h"

namespace win32_platform {

class AccessibleObject;

class AccessibleClient {
 public:
  AccessibleClient();
  ~AccessibleClient();
  AccessibleClient(const AccessibleClient&) = delete;
  AccessibleClient& operator=(const AccessibleClient&) = delete;

  // The name and the description read out; an empty one leaves Windows' own.
  void SetText(const std::string& name, const std::string& description);
  // Tells whoever listens that the name changed while the window is shown.
  void NameChanged(HWND hwnd);

  // The client area as a table of columns × rows cells, row by row; cell (column, row) is
  // child column + columns × row + 1.
  void SetTable(int columns, int rows, TAccessibleCellSource cells);
  // A cell's state changed, or the cursor moved to a cell. Listeners hear of it once the
  // window next handles its messages: a random rule changes hundreds of cells, many of them
  // several times, and each is told of once.
  void CellChanged(HWND hwnd, int column, int row);
  void SetFocus(HWND hwnd, int column, int row);

  // Answers WM_GETOBJECT and sends the events gathered; notes the focus arriving. True when
  // the message is answered, with `result`; otherwise the window handles it as always.
  bool HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 private:
  // Shared with every assistive technology it was given to, which may keep it after the
  // window is gone; then it answers that it is no longer connected.
  AccessibleObject* object_;
};

}  // namespace win32_platform
