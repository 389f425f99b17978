// Context menus on Win32: a popup menu at the point, tracked until the user chooses or
// closes it.

#include "popup_menu.h"
#include "win32_menus.h"
#include "win32_window.h"

int native::ShowPopupMenu(const std::vector<TMenuItem>& items, NativeControl& over, TPoint at) {
  using namespace win32_platform;
  const HWND window = HandleOf(over);
  if (window == nullptr || items.empty()) return -1;
  const MenuHandle menu(BuildMenu(items, false));
  if (menu.Get() == nullptr) return -1;
  UpdateMenuStates(menu.Get(), items);
  // A point of the layout's; over a picture, one of its pixels, where the picture shows it.
  const Win32Window* native = Win32Window::FromHandle(window);
  POINT screen = native ? native->ClientPointOf(at) : POINT{at.X, at.Y};
  ClientToScreen(window, &screen);
  // The form owns the menu while it shows; the choice comes back here rather than as a
  // WM_COMMAND, and either button chooses.
  const BOOL chosen =
      TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                     screen.x, screen.y, 0, GetAncestor(window, GA_ROOT), nullptr);
  const UINT id = static_cast<UINT>(chosen);
  if (chosen <= 0 || id < kFirstMenuId || id - kFirstMenuId >= items.size()) return -1;
  return static_cast<int>(id - kFirstMenuId);
}
