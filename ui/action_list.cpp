/*
 * Keeps the handlers and tests bound to command ids, and answers both menus and keys from them.
 * Bind fills the map; Available, Checked and Execute look an id up at the moment of the call. The
 * menu builders wrap those same lookups in menu items, and Dispatch turns a key into an Execute.
 */
#include "action_list.h"

#include <stdexcept>

void TActionList::Bind(TCommandId id, std::function<void()> execute, std::function<bool()> enabled,
                       std::function<bool()> checked) {
  // Binding an id again replaces its earlier handler and both tests.
  bindings_[id] = {std::move(execute), std::move(enabled), std::move(checked)};
}

bool TActionList::Available(TCommandId id) const {
  const auto found = bindings_.find(id);
  // An id that was never bound, or has an empty handler, is unavailable; Execute relies on this
  // before it calls at() and the handler.
  return found != bindings_.end() && found->second.execute &&
         (!found->second.enabled || found->second.enabled());
}

bool TActionList::Checked(TCommandId id) const {
  const auto found = bindings_.find(id);
  return found != bindings_.end() && found->second.checked && found->second.checked();
}

bool TActionList::Execute(TCommandId id) const {
  if (!Available(id)) return false;
  bindings_.at(id).execute();
  return true;
}

bool TActionList::Dispatch(TCommandScope scope, TKey key, TShiftState shift) const {
  // The search ends at the first match, so of two commands sharing a key in one scope the earlier
  // in the table would get it.
  for (const TCommand& command : Commands()) {
    if (command.Scope != scope) continue;
    for (const TShortCut& shortCut : command.ShortCuts) {
      if (ShortCutMatches(shortCut, key, shift)) {
        Execute(command.Id);
        return true;
      }
    }
  }
  return false;
}

TMenuItem TActionList::ItemOf(const TCommand& command) const {
  const TCommandId id = command.Id;
  // The lambdas keep the id and look the binding up when called, so a Bind made after the menus
  // were built still takes effect.
  TMenuItem item{.Caption = command.Caption,
                 .ShortCuts = command.ShortCuts,
                 .Enabled = [this, id] { return Available(id); },
                 .RadioItem = command.RadioItem,
                 .OnClick = [this, id] { Execute(id); }};
  if (command.RadioItem || command.Toggle) item.Checked = [this, id] { return Checked(id); };
  return item;
}

namespace {

// The menu of that caption among `menus`, made at the end if there is none yet.
TMenuItem& MenuNamed(std::vector<TMenuItem>& menus, const std::string& caption) {
  for (TMenuItem& menu : menus) {
    if (menu.Caption == caption) return menu;
  }
  menus.push_back({.Caption = caption});
  return menus.back();
}

}  // namespace

std::vector<TMenuItem> TActionList::MainMenu() const {
  std::vector<TMenuItem> menus;
  for (const TCommand& command : Commands()) {
    if (command.Menu.empty()) continue;
    // This reference holds only until `menus` next grows, so it is looked up afresh for each
    // command.
    TMenuItem& menu = MenuNamed(menus, command.Menu);
    std::vector<TMenuItem>& items =
        command.SubMenu.empty() ? menu.Items : MenuNamed(menu.Items, command.SubMenu).Items;
    // The first item of a menu gets no line above it, even if its command asks for one.
    if (command.SeparatorBefore && !items.empty()) items.push_back({.Caption = "-"});
    items.push_back(ItemOf(command));
  }
  return menus;
}

std::vector<TMenuItem> TActionList::ContextMenu() const {
  std::vector<TMenuItem> items;
  for (const TCommandId id : ContextMenuCommands()) items.push_back(ItemOf(CommandOf(id)));
  return items;
}
