#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "colors.h"
#include "geometry.h"

class TBitmap;

// Draws on a bitmap with a one-pixel pen and a solid brush, as the window code expects:
// Rectangle outlines with the pen and fills with the brush, covering x1 to x2 − 1 and y1 to
// y2 − 1. Whatever falls outside the bitmap is clipped. Every drawing call asks the bitmap's
// image control to repaint what it changed.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

  void SetPenColor(TColor color) { penColor_ = color; }
  void SetBrushColor(TColor color) { brushColor_ = color; }

  void Rectangle(int x1, int y1, int x2, int y2);
  void SetPixel(int x, int y, TColor color);
  // The colour of a pixel, or clNone outside the bitmap.
  TColor Pixel(int x, int y) const;

 private:
  TBitmap& bitmap_;
  TColor penColor_ = clBlack;
  TColor brushColor_ = clWhite;
};

// The value of a pixel in memory: 0xFFRRGGBB, which is how both Qt's RGB32 images and
// Windows' 32-bit device-independent bitmaps lay out a pixel.
constexpr std::uint32_t PixelOf(TColor color) {
  return 0xFF000000u | (color & 0xFFFFFFu);
}

// A picture of 32-bit pixels with its canvas, created white. The platform shows it straight
// from this memory. The field display writes rows of it directly, then says which rows it
// changed.
class TBitmap {
 public:
  using RepaintRequest = std::function<void(const TRect&)>;

  TBitmap(int width, int height, RepaintRequest onModified);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TCanvas* Canvas() { return &canvas_; }

  // Row y, its pixel x at [x]; rows lie next to each other, PixelsPerRow() apart.
  std::uint32_t* ScanLine(int y) { return &pixels_[Offset(y)]; }
  const std::uint32_t* ScanLine(int y) const { return &pixels_[Offset(y)]; }
  std::ptrdiff_t PixelsPerRow() const { return width_; }

  // Asks for a repaint of rows top to bottom, after they were written through ScanLine.
  void RowsModified(int top, int bottom);
  // Asks for a repaint of an area; what lies outside the picture is dropped.
  void Modified(const TRect& area);

 private:
  std::size_t Offset(int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  TCanvas canvas_;
  RepaintRequest onModified_;
};
