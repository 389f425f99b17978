#include "canvas.h"

#include <algorithm>
#include <utility>

TBitmap::TBitmap(int width, int height, RepaintRequest onModified)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              PixelOf(clWhite)),
      canvas_(*this),
      onModified_(std::move(onModified)) {}

void TBitmap::Modified(const TRect& area) {
  const TRect changed = area.Intersected({0, 0, width_, height_});
  if (!changed.IsEmpty() && onModified_) onModified_(changed);
}

void TBitmap::RowsModified(int top, int bottom) {
  if (top <= bottom) Modified({0, top, width_, bottom + 1});
}

namespace {

// Clips the half-open range [from, to) to [0, limit), in 64 bits so that no coordinate the
// callers pass can overflow.
std::pair<int, int> Clip(int from, int to, int limit) {
  const auto lo = std::clamp<long long>(from, 0, limit);
  const auto hi = std::clamp<long long>(to, 0, limit);
  return {static_cast<int>(lo), static_cast<int>(std::max(lo, hi))};
}

}  // namespace

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  const auto [left, right] = Clip(x1, x2, bitmap_.Width());
  const auto [top, bottom] = Clip(y1, y2, bitmap_.Height());
  if (left == right || top == bottom) return;
  const std::uint32_t pen = PixelOf(penColor_);
  const std::uint32_t brush = PixelOf(brushColor_);
  // A row at a time, filled whole, then the outline's two pixels on it: a whole picture
  // turned white (every run starts so) costs a fill, not a test per pixel.
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* line = bitmap_.ScanLine(y);
    const bool edgeRow = (y == y1 || y == y2 - 1);
    std::fill(line + left, line + right, edgeRow ? pen : brush);
    if (x1 >= left) line[x1] = pen;
    if (x2 - 1 < right) line[x2 - 1] = pen;
  }
  bitmap_.Modified({left, top, right, bottom});
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height()) return;
  bitmap_.ScanLine(y)[x] = PixelOf(color);
  bitmap_.Modified({x, y, x + 1, y + 1});
}

TColor TCanvas::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height()) return clNone;
  return std::as_const(bitmap_).ScanLine(y)[x] & 0xFFFFFFu;
}
