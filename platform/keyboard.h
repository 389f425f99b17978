#pragma once

// Keys by their virtual-key codes, as Windows numbers them: letters and digits are their
// upper-case ASCII codes. Every platform reports its keys in these numbers.
using TKey = unsigned;

constexpr TKey vkTab = 0x09;
constexpr TKey vkReturn = 0x0D;
constexpr TKey vkPause = 0x13;
constexpr TKey vkEscape = 0x1B;
constexpr TKey vkSpace = 0x20;
constexpr TKey vkPrior = 0x21;  // Page Up
constexpr TKey vkNext = 0x22;   // Page Down
constexpr TKey vkEnd = 0x23;
constexpr TKey vkHome = 0x24;
constexpr TKey vkLeft = 0x25;
constexpr TKey vkUp = 0x26;
constexpr TKey vkRight = 0x27;
constexpr TKey vkDown = 0x28;
constexpr TKey vkDelete = 0x2E;
constexpr TKey vkAdd = 0x6B;       // + on the numeric keypad
constexpr TKey vkSubtract = 0x6D;  // − on the numeric keypad
constexpr TKey vkF1 = 0x70;
constexpr TKey vkF12 = 0x7B;
constexpr TKey vkOemPlus = 0xBB;   // the main keyboard's + (with = on many layouts)
constexpr TKey vkOemMinus = 0xBD;  // the main keyboard's −

constexpr TKey KeyOfLetter(char letter) {
  return static_cast<TKey>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
}

// F1 to F12.
constexpr TKey FunctionKey(int number) {
  return vkF1 + static_cast<TKey>(number - 1);
}

constexpr bool IsFunctionKey(TKey key) {
  return key >= vkF1 && key <= vkF12;
}
