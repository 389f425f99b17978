#pragma once

#include <cstdint>

// A colour as the window code names it: 24-bit RGB, 0xRRGGBB, or one of the system's own
// colours, which follow the desktop's palette.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGreen = 0x008000;
// No colour: what a pixel outside a picture reads as.
constexpr TColor clNone = 0x1FFFFFFF;

// System colours carry a flag above the 24 colour bits; the platform looks them up.
constexpr TColor kSystemColorFlag = 0xFF000000;
constexpr TColor clBtnFace = kSystemColorFlag | 0x0F;
constexpr TColor clWindowText = kSystemColorFlag | 0x08;

constexpr bool IsSystemColor(TColor color) {
  return (color & kSystemColorFlag) == kSystemColorFlag;
}
