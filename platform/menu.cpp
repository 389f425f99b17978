#include "menu.h"

#include "application.h"

std::string CaptionWithShortCut(const TMenuItem& item) {
  if (item.ShortCuts.empty()) return item.Caption;
  return item.Caption + "\t" + ShortCutText(item.ShortCuts.front());
}

namespace {

void Collect(const std::vector<TMenuItem>& items, std::vector<const TMenuItem*>& order) {
  for (const TMenuItem& item : items) {
    order.push_back(&item);
    Collect(item.Items, order);
  }
}

}  // namespace

std::vector<const TMenuItem*> MenuItemsInOrder(const std::vector<TMenuItem>& menus) {
  std::vector<const TMenuItem*> order;
  Collect(menus, order);
  return order;
}

void ChooseMenuItem(const TMenuItem& item) {
  Application->RunHandler([&item] {
    // Asked again: a shortcut or a menu that stayed open may be later than the last change.
    if (item.OnClick && item.Items.empty() && !item.IsSeparator() && item.IsEnabled()) {
      item.OnClick();
    }
  });
}
