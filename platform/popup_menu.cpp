#include "popup_menu.h"

#include "application.h"
#include "control.h"
#include "native.h"

void TPopupMenu::Popup(TControl& over, TPoint at) {
  const int chosen = Application->OnPopupMenu ? Application->OnPopupMenu(Items)
                                              : native::ShowPopupMenu(Items, over.Native(), at);
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= Items.size()) return;
  const TMenuItem& item = Items[static_cast<std::size_t>(chosen)];
  // A platform reports only items that can be chosen; a test's answer is held to the same.
  if (item.IsEnabled() && item.OnClick) item.OnClick();
}
