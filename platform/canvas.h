#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "colors.h"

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

// A picture of 32-bit pixels (0xFFRRGGBB) with its canvas. The field display writes rows of
// it directly, then says which rows it changed.
class TBitmap {
 public:
  TBitmap(int width, int height, std::function<void(const QRect&)> onModified);

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  TCanvas* Canvas() { return &canvas_; }

  std::uint32_t* ScanLine(int y) { return reinterpret_cast<std::uint32_t*>(image_.scanLine(y)); }
  // The distance in pixels from one row's ScanLine to the next.
  std::ptrdiff_t PixelsPerRow() const {
    return image_.bytesPerLine() / static_cast<std::ptrdiff_t>(sizeof(std::uint32_t));
  }
  const std::uint32_t* ScanLine(int y) const {
    return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
  }
  // Asks for a repaint of rows top to bottom, after they were written through ScanLine.
  void RowsModified(int top, int bottom);
  void Modified(const QRect& area);

  const QImage& Image() const { return image_; }

 private:
  QImage image_;
  TCanvas canvas_;
  std::function<void(const QRect&)> onModified_;
};

constexpr std::uint32_t PixelOf(TColor color) {
  return 0xFF000000u | (color & 0xFFFFFFu);
}
