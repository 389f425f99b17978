#pragma once

#include <algorithm>

// A point in a control's client area, in pixels; y grows downwards.
struct TPoint {
  int X = 0;
  int Y = 0;

  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle of pixels from (Left, Top) up to, not including, (Right, Bottom).
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint point) const {
    return point.X >= Left && point.X < Right && point.Y >= Top && point.Y < Bottom;
  }

  TRect Intersected(const TRect& other) const {
    const TRect common{std::max(Left, other.Left), std::max(Top, other.Top),
                       std::min(Right, other.Right), std::min(Bottom, other.Bottom)};
    return common.IsEmpty() ? TRect{} : common;
  }

  // The smallest rectangle holding both; an empty one adds nothing.
  TRect United(const TRect& other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
            std::max(Bottom, other.Bottom)};
  }

  friend bool operator==(const TRect&, const TRect&) = default;
};

// The rectangle of a control placed at (left, top) with the given size.
constexpr TRect Bounds(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}
