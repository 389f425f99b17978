#pragma once

// The layer's menus as Qt's: an item becomes a QAction with the item's caption, its mnemonic
// and its shortcuts, and a submenu a QMenu. The actions are kept beside the items they show,
// so that their states can be asked of the items again.

#include <QAction>
#include <QKeySequence>
#include <QWidget>
#include <utility>
#include <vector>

#include "menu.h"

namespace qt_platform {

QKeySequence KeySequenceOf(const TShortCut& shortCut);

// Each item with the action that shows it.
using MenuActions = std::vector<std::pair<const TMenuItem*, QAction*>>;

// A menu bar's items run their commands when chosen, and their shortcuts work while the window
// is active. A context menu's only show their shortcuts (the window's own run them), and the
// item chosen is what showing the menu returns.
enum class MenuKind { MenuBar, ContextMenu };

// Adds the items to a QMenu or a QMenuBar, submenus as QMenus; appends each item's action in
// the order of MenuItemsInOrder.
void AddMenuItems(QWidget& menu, const std::vector<TMenuItem>& items, MenuKind kind,
                  MenuActions& actions);

// Asks every item whether it can be chosen and whether it is checked, and shows that.
void UpdateMenuStates(const MenuActions& actions);

}  // namespace qt_platform
