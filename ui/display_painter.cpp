#include "display_painter.h"

#include "application.h"

DisplayPainter::DisplayPainter(TBitmap& display)
    : display_(display),
      pixels_(display.ScanLine(0)),
      stride_(display.Height() > 1 ? display.ScanLine(1) - display.ScanLine(0) : display.Width()) {}

void DisplayPainter::Present() {
  display_.RowsModified(top_, bottom_);
  top_ = INT_MAX;
  bottom_ = INT_MIN;
}

void DisplayPainter::PresentAndYield() {
  Present();
  Application->ProcessMessages();
  // Anything may have happened to the picture meanwhile; find its pixels afresh.
  pixels_ = display_.ScanLine(0);
}
