#include "display_painter.h"

#include <cstdint>

#include "application.h"

DisplayPainter::DisplayPainter(TBitmap& display)
    : display_(display), pixels_(display.ScanLine(0)), stride_(display.PixelsPerRow()) {}

void DisplayPainter::Present() {
  if (top_ <= bottom_) display_.RowsModified(static_cast<int>(top_), static_cast<int>(bottom_));
  top_ = PTRDIFF_MAX;
  bottom_ = PTRDIFF_MIN;
}

void DisplayPainter::PresentAndYield() {
  Present();
  Application->ProcessMessages();
  // Anything may have happened to the picture meanwhile; find its pixels afresh.
  pixels_ = display_.ScanLine(0);
}
