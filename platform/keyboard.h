#pragma once

// Keys by their virtual-key codes, as Windows numbers them: letters and digits are their
// upper-case ASCII codes. Every platform reports its keys in these numbers.
using TKey = unsigned;

constexpr TKey vkTab = 0x09;
constexpr TKey vkReturn = 0x0D;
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

constexpr TKey KeyOfLetter(char letter) {
  return static_cast<TKey>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
}
