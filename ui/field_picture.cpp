#include "field_picture.h"

#include "canvas.h"

tessivo::LiveCells LiveCellsShownBy(const TBitmap& display) {
  return [&display](int x, int y) {
    if (x < 0 || y < 0 || x >= display.Width() || y >= display.Height()) return false;
    return display.ScanLine(y)[x] == PixelOf(clBlack);
  };
}
