#pragma once

#include <vector>

#include "geometry.h"
#include "menu.h"

class TControl;

// A context menu. Popup shows it at a point of a control's client area and returns once it
// is closed; the item chosen, if any, has then run.
class TPopupMenu {
 public:
  std::vector<TMenuItem> Items{};

  void Popup(TControl& over, TPoint at);
};
