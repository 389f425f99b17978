#include "png_image.h"

#include "canvas.h"
#include "native.h"

std::string EncodePng(const TBitmap& picture) {
  if (picture.Width() <= 0 || picture.Height() <= 0) return {};
  // The rows lie next to each other (PixelsPerRow() is the width), as the encoders take them.
  return native::EncodePng(picture.ScanLine(0), picture.Width(), picture.Height());
}
