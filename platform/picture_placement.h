#pragma once

// Where a picture lies in its control on a screen with more device pixels than the layer
// counts (a scaled screen, a monitor of 144 or 192 dots per inch). The layer's pictures keep
// one pixel per cell, at the control's size in layer pixels; the screen shows each picture
// pixel as a square of whole device pixels, the same number for every pixel, so that every
// cell of the field and of the editor stays a sharp square. Stretched by a fraction (1.5),
// cells would come out one and two device pixels wide in turn, or blurred.
//
// The whole number is the screen's scale rounded down, at least 1, and never more than the
// control holds: at 1.5 the picture is drawn pixel for pixel, centred in its control, which is
// half as large again; at 2 each pixel is a 2 × 2 square and the picture fills the control.
// Rounding up instead would not fit the control, whose size follows the screen's scale.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry.h"

struct TPicturePlacement {
  // Device pixels per picture pixel, each way.
  int Scale = 1;
  // The picture's top-left corner in the control's device pixels.
  int Left = 0;
  int Top = 0;
  // The picture's size, in its own pixels.
  int Width = 0;
  int Height = 0;

  // The whole number of device pixels per picture pixel on a screen of `ratio` device pixels
  // per layer pixel. A ratio a hair below a whole number (1.9999999 from a division) is that
  // number.
  static int WholeScale(double ratio) {
    if (!(ratio >= 1)) return 1;
    if (ratio >= 64) return 64;
    return std::max(1, static_cast<int>(std::floor(ratio + 1e-6)));
  }

  // A picture of width × height pixels in a control of deviceWidth × deviceHeight device
  // pixels: at the whole scale of `ratio` (smaller where the control is too small for it),
  // centred; in the top-left corner, cut off, in a control smaller than the picture itself.
  static TPicturePlacement Centred(int width, int height, int deviceWidth, int deviceHeight,
                                   double ratio) {
    TPicturePlacement place;
    place.Width = std::max(width, 0);
    place.Height = std::max(height, 0);
    int scale = WholeScale(ratio);
    if (place.Width > 0) scale = std::min(scale, deviceWidth / place.Width);
    if (place.Height > 0) scale = std::min(scale, deviceHeight / place.Height);
    place.Scale = std::max(scale, 1);
    place.Left = std::max(0, (deviceWidth - place.Width * place.Scale) / 2);
    place.Top = std::max(0, (deviceHeight - place.Height * place.Scale) / 2);
    return place;
  }

  // The device pixels the picture covers.
  TRect DeviceArea() const { return ToDevice({0, 0, Width, Height}); }

  // The device pixels that picture pixels cover.
  TRect ToDevice(const TRect& pixels) const {
    const TPoint topLeft = DeviceOf({pixels.Left, pixels.Top});
    const TPoint bottomRight = DeviceOf({pixels.Right, pixels.Bottom});
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
  }

  // The device pixel at the top-left corner of a picture pixel, which may lie outside the
  // picture (as far as int reaches).
  TPoint DeviceOf(TPoint pixel) const {
    return {ClampToInt(Left + std::int64_t{pixel.X} * Scale),
            ClampToInt(Top + std::int64_t{pixel.Y} * Scale)};
  }

  // The picture pixel a device pixel lies in; outside the picture for one of the margins
  // (negative left of and above it). Any device pixel, however far off: the mouse, captured,
  // reports points anywhere on the desktop.
  TPoint PixelAt(TPoint device) const {
    return {ClampToInt(FloorDivide(std::int64_t{device.X} - Left)),
            ClampToInt(FloorDivide(std::int64_t{device.Y} - Top))};
  }

  // The picture pixels that any of a rectangle's device pixels lie in, within the picture.
  TRect ToPicture(const TRect& device) const {
    if (device.IsEmpty()) return {};
    const TPoint first = PixelAt({device.Left, device.Top});
    const TPoint last = PixelAt({device.Right - 1, device.Bottom - 1});
    return TRect{first.X, first.Y, last.X + 1, last.Y + 1}.Intersected({0, 0, Width, Height});
  }

 private:
  std::int64_t FloorDivide(std::int64_t offset) const {
    return offset >= 0 ? offset / Scale : -((-offset + Scale - 1) / Scale);
  }
  static int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  }
};
