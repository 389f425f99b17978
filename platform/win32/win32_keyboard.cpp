/*
 * Translates Windows key codes and the thread's modifier state into the layer's key and shift
 * values, giving 0 for an unlisted key or no modifiers.
 */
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
  if (IsFunctionKey(static_cast<TKey>(virtualKey))) return static_cast<TKey>(virtualKey);
  for (const TKey key :
       {vkTab, vkReturn, vkEscape, vkSpace, vkPrior, vkNext, vkEnd, vkHome, vkLeft, vkUp, vkRight,
        vkDown, vkPause, vkDelete, vkAdd, vkSubtract, vkOemPlus, vkOemMinus}) {
    if (virtualKey == key) return key;
  }
  return 0;
}

TShiftState HeldModifiers() {
  TShiftState shift = 0;
  // A key that is down has the high bit set, which makes the SHORT negative; the low bit only
  // tells the toggle state.
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  return shift;
}

}  // namespace win32_platform
