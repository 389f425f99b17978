#pragma once

// The window's commands (commands.h) bound to what they do: each command's handler, the test
// for whether it is available now, and for a toggle or a choice whether it is on. The menu
// bar, the context menu and the keys all go through here, so a command that is unavailable is
// greyed in every menu and its keys do nothing, from the same test.

#include <functional>
#include <map>
#include <vector>

#include "commands.h"
#include "menu.h"

class TActionList {
 public:
  // `enabled` none: always available; `checked` none: not a toggle or a choice.
  void Bind(TCommandId id, std::function<void()> execute, std::function<bool()> enabled = {},
            std::function<bool()> checked = {});

  // The menu bar's menus, with every command that has a menu, in the table's order. The items
  // call back into this list, which must outlive them.
  std::vector<TMenuItem> MainMenu() const;
  // The field display's context menu.
  std::vector<TMenuItem> ContextMenu() const;

  bool Available(TCommandId id) const;
  bool Checked(TCommandId id) const;
  // Runs the command if it is available now; whether it ran.
  bool Execute(TCommandId id) const;
  // Runs the command of `scope` that has this key, if it is available now; whether the key is
  // one of that scope's, available or not.
  bool Dispatch(TCommandScope scope, TKey key, TShiftState shift) const;

 private:
  struct Binding {
    std::function<void()> execute;
    std::function<bool()> enabled;
    std::function<bool()> checked;
  };

  TMenuItem ItemOf(const TCommand& command) const;

  std::map<TCommandId, Binding> bindings_;
};
