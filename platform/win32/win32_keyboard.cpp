#include "win32_keyboard.h"

#include <initializer_list>

namespace win32_platform {
namespace {

bool IsLetterOrDigit(WPARAM key) {
  return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

}  // namespace

TKey KeyOf(WPARAM virtualKey) {
  // The layer numbers its keys as Windows does.
  if (IsLetterOrDigit(virtualKey)) return static_cast<TKey>(virtualKey);
  for (const TKey key : {vkTab, vkReturn, vkEscape, vkSpace, vkPrior, vkNext, vkEnd, vkHome, vkLeft,
                         vkUp, vkRight, vkDown}) {
    if (virtualKey == key) return key;
  }
  return 0;
}

TShiftState HeldModifiers() {
  TShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  return shift;
}

bool IsShortcut(WPARAM virtualKey) {
  return IsLetterOrDigit(virtualKey) && (HeldModifiers() & (ssCtrl | ssAlt)) == ssCtrl;
}

bool IsTextEditingShortcut(WPARAM virtualKey) {
  for (const char letter : {'A', 'C', 'V', 'X', 'Y', 'Z'}) {
    if (virtualKey == static_cast<WPARAM>(letter)) return true;
  }
  return false;
}

bool IsFormKey(HWND focused, WPARAM virtualKey) {
  // Esc is the window's, as in every dialog: it stops a run whatever has the focus.
  if (virtualKey == VK_ESCAPE) return true;
  if (!IsShortcut(virtualKey)) return false;
  const bool textField = (SendMessageW(focused, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
  return !(textField && IsTextEditingShortcut(virtualKey));
}

}  // namespace win32_platform
