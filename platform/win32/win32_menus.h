#pragma once

// The layer's menus as Windows' own: a menu bar or a popup menu of items whose command ids
// are their places in the menu tree (MenuItemsInOrder) plus kFirstMenuId, and an accelerator
// table of their shortcuts, which the message loop translates into the same commands.

#include <vector>

#include "menu.h"
#include "win32_api.h"

namespace win32_platform {

// Clear of the dialog ids (IDOK, IDCANCEL, ...) that dialog handling sends as commands.
constexpr UINT kFirstMenuId = 0x100;

// A menu, destroyed when it goes (with its submenus) unless handed to a window.
class MenuHandle {
 public:
  explicit MenuHandle(HMENU menu) : menu_(menu) {}
  ~MenuHandle() {
    if (menu_) DestroyMenu(menu_);
  }
  MenuHandle(const MenuHandle&) = delete;
  MenuHandle& operator=(const MenuHandle&) = delete;

  HMENU Get() const { return menu_; }
  // A window's menu goes with the window.
  HMENU Release() {
    HMENU menu = menu_;
    menu_ = nullptr;
    return menu;
  }

 private:
  HMENU menu_;
};

// A menu bar (CreateMenu) or a popup menu (CreatePopupMenu) of the items, its shortcuts shown
// in the column of shortcuts.
HMENU BuildMenu(const std::vector<TMenuItem>& items, bool menuBar);

// Shows on the menu whether each item can be chosen and is checked.
void UpdateMenuStates(HMENU menu, const std::vector<TMenuItem>& items);

// The item a command id names, or null.
const TMenuItem* MenuItemOfId(const std::vector<TMenuItem>& items, UINT id);

// The items' shortcuts; null when none has any.
HACCEL BuildAccelerators(const std::vector<TMenuItem>& items);

}  // namespace win32_platform
