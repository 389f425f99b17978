// Context menus on Win32: a popup menu at the point, tracked until the user chooses or
// closes it. Each item's command id is its index plus one (0 is "nothing chosen").

#include "popup_menu.h"
#include "win32_window.h"

namespace win32_platform {
namespace {

// The menu, destroyed when it goes.
class PopupMenuHandle {
 public:
  PopupMenuHandle() : menu_(CreatePopupMenu()) {}
  ~PopupMenuHandle() {
    if (menu_) DestroyMenu(menu_);
  }
  PopupMenuHandle(const PopupMenuHandle&) = delete;
  PopupMenuHandle& operator=(const PopupMenuHandle&) = delete;

  HMENU Get() const { return menu_; }

 private:
  HMENU menu_;
};

}  // namespace
}  // namespace win32_platform

int native::ShowPopupMenu(const std::vector<TMenuItem>& items, NativeControl& over, TPoint at) {
  using namespace win32_platform;
  const HWND window = HandleOf(over);
  if (window == nullptr || items.empty()) return -1;
  const PopupMenuHandle menu;
  if (menu.Get() == nullptr) return -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TMenuItem& item = items[i];
    // After a tab the menu shows the shortcut in a column of its own, aligned right; the menu
    // only shows it, the window's keys do the work.
    std::string text = item.Caption;
    if (!item.ShortCut.empty()) text += '\t' + item.ShortCut;
    const UINT flags = MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED);
    AppendMenuW(menu.Get(), flags, i + 1, Widen(text).c_str());
  }
  POINT screen{at.X, at.Y};
  ClientToScreen(window, &screen);
  // The form owns the menu while it shows; the choice comes back here rather than as a
  // WM_COMMAND, and either button chooses.
  const BOOL chosen =
      TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                     screen.x, screen.y, 0, GetAncestor(window, GA_ROOT), nullptr);
  if (chosen <= 0 || static_cast<std::size_t>(chosen) > items.size()) return -1;
  return chosen - 1;
}
