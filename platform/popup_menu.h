#pragma once

#include <functional>
#include <string>
#include <vector>

#include "geometry.h"

class TControl;

// A command of a context menu: its caption, the shortcut shown beside it ("Ctrl+S"), whether
// it can be chosen now, and what choosing it does.
struct TMenuItem {
  std::string Caption{};
  std::string ShortCut{};
  bool Enabled = true;
  std::function<void()> OnClick{};
};

// A context menu. Popup shows it at a point of a control's client area and returns once it
// is closed; the item chosen, if any, has then run.
class TPopupMenu {
 public:
  std::vector<TMenuItem> Items{};
  // Runs before the menu shows, to bring the items up to date.
  std::function<void()> OnPopup{};

  void Popup(TControl& over, TPoint at);
};
