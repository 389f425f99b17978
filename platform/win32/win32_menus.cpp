/*
 * Turns trees of menu items into Windows menus and accelerator tables, and maps command ids back
 * to items. Building and updating walk the tree depth first, a parent before its children,
 * counting ids up from kFirstMenuId, while lookup and accelerators index MenuItemsInOrder with the
 * same numbers. The items must therefore keep their number and order between building a menu and
 * using its ids.
 */
#include "win32_menus.h"

#include "win32_window.h"

namespace win32_platform {
namespace {

bool IsPlusOrMinus(TKey key) {
  return key == vkOemPlus || key == vkAdd || key == vkOemMinus || key == vkSubtract;
}

void Append(HMENU menu, const std::vector<TMenuItem>& items, UINT& nextId) {
  for (const TMenuItem& item : items) {
    // Every item takes an id, even a separator or a submenu's parent that is not given it, to keep
    // the count in step: when File comes first and holds Open, a separator and Quit, Quit gets
    // 0x103.
    const UINT id = nextId++;
    if (item.IsSeparator()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const std::wstring text = Widen(CaptionWithShortCut(item));
    if (!item.Items.empty()) {
      const HMENU submenu = CreatePopupMenu();
      Append(submenu, item.Items, nextId);
      AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), text.c_str());
      continue;
    }
    AppendMenuW(menu, MF_STRING, id, text.c_str());
    if (item.RadioItem) {
      // AppendMenuW has no flag for the radio mark, so the item's type is set afterwards;
      // MIIM_FTYPE leaves its text and id alone.
      MENUITEMINFOW info{};
      info.cbSize = sizeof info;
      info.fMask = MIIM_FTYPE;
      info.fType = MFT_STRING | MFT_RADIOCHECK;
      SetMenuItemInfoW(menu, id, FALSE, &info);
    }
  }
}

void Update(HMENU menu, const std::vector<TMenuItem>& items, UINT& nextId) {
  for (const TMenuItem& item : items) {
    const UINT id = nextId++;
    if (item.IsSeparator()) continue;
    if (!item.Items.empty()) {
      // The top menu's handle serves for nested items too, since MF_BYCOMMAND also searches the
      // submenus.
      Update(menu, item.Items, nextId);
      continue;
    }
    EnableMenuItem(menu, id, MF_BYCOMMAND | (item.IsEnabled() ? MF_ENABLED : MF_GRAYED));
    if (item.IsCheckable()) {
      CheckMenuItem(menu, id, MF_BYCOMMAND | (item.IsChecked() ? MF_CHECKED : MF_UNCHECKED));
    }
  }
}

BYTE AcceleratorFlags(TShiftState shift) {
  BYTE flags = FVIRTKEY;
  if (shift & ssCtrl) flags |= FCONTROL;
  if (shift & ssShift) flags |= FSHIFT;
  if (shift & ssAlt) flags |= FALT;
  return flags;
}

}  // namespace

HMENU BuildMenu(const std::vector<TMenuItem>& items, bool menuBar) {
  const HMENU menu = menuBar ? CreateMenu() : CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  UINT nextId = kFirstMenuId;
  Append(menu, items, nextId);
  return menu;
}

void UpdateMenuStates(HMENU menu, const std::vector<TMenuItem>& items) {
  if (menu == nullptr) return;
  UINT nextId = kFirstMenuId;
  Update(menu, items, nextId);
}

const TMenuItem* MenuItemOfId(const std::vector<TMenuItem>& items, UINT id) {
  const std::vector<const TMenuItem*> order = MenuItemsInOrder(items);
  // The lower bound is tested first because the unsigned subtraction would wrap for a smaller id.
  if (id < kFirstMenuId || id - kFirstMenuId >= order.size()) return nullptr;
  return order[id - kFirstMenuId];
}

HACCEL BuildAccelerators(const std::vector<TMenuItem>& items) {
  std::vector<ACCEL> table;
  const std::vector<const TMenuItem*> order = MenuItemsInOrder(items);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const WORD id = static_cast<WORD>(kFirstMenuId + i);
    for (const TShortCut& shortCut : order[i]->ShortCuts) {
      if (!IsPlusOrMinus(shortCut.Key)) {
        table.push_back({AcceleratorFlags(shortCut.Shift), static_cast<WORD>(shortCut.Key), id});
        continue;
      }
      // + and − on the main keyboard and on the keypad, with Shift or without: some layouts
      // need Shift to type them.
      const bool plus = shortCut.Key == vkOemPlus || shortCut.Key == vkAdd;
      for (const WORD key : {static_cast<WORD>(plus ? VK_OEM_PLUS : VK_OEM_MINUS),
                             static_cast<WORD>(plus ? VK_ADD : VK_SUBTRACT)}) {
        // Ctrl with vkAdd yields four entries of one id: VK_OEM_PLUS and VK_ADD, each with Ctrl
        // and with Ctrl+Shift.
        table.push_back({AcceleratorFlags(shortCut.Shift & ~ssShift), key, id});
        table.push_back({AcceleratorFlags(shortCut.Shift | ssShift), key, id});
      }
    }
  }
  if (table.empty()) return nullptr;
  return CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

}  // namespace win32_platform
