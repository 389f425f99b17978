#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "canvas.h"
#include "field_painter.h"

// Draws a run on the field display: every change goes straight into the display's pixels,
// and each yield asks once to repaint the rows changed since the last, then lets the window
// handle what is waiting.
class DisplayPainter final : public tessivo::FieldPainter {
 public:
  explicit DisplayPainter(TBitmap& display);

  void PaintCell(int x, int y, std::uint8_t state) override {
    // A table rather than `state ? live : dead`, which compiles to a branch that a chaotic
    // rule's changes mispredict half the time.
    pixels_[static_cast<std::ptrdiff_t>(y) * stride_ + x] = kColours[state != 0];
    top_ = std::min<std::ptrdiff_t>(top_, y);
    bottom_ = std::max<std::ptrdiff_t>(bottom_, y);
  }

  void PresentAndYield() override;

  // Asks for the repaint of what changed since the last yield, without yielding.
  void Present();

 private:
  static constexpr std::uint32_t kColours[2] = {PixelOf(clWhite), PixelOf(clBlack)};

  TBitmap& display_;
  std::uint32_t* pixels_;
  std::ptrdiff_t stride_;
  // The rows changed since the last yield. Not of type int: a pixel store could then alias
  // them, and the compiler would keep them in memory rather than in registers.
  std::ptrdiff_t top_ = PTRDIFF_MAX;
  std::ptrdiff_t bottom_ = PTRDIFF_MIN;
};
