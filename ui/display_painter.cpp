#include "display_painter.h"

#include <utility>

#include "application.h"
#include "screen.h"

DisplayPainter::DisplayPainter(TBitmap& display)
    : DisplayPainter(display, FramePacer(Screen->RefreshRate()),
                     [] { Application->ProcessMessages(); }) {}

DisplayPainter::DisplayPainter(TBitmap& display, FramePacer pacer,
                               std::function<void()> handleMessages)
    : display_(display),
      pacer_(std::move(pacer)),
      handleMessages_(std::move(handleMessages)),
      pixels_(display.ScanLine(0)),
      stride_(display.PixelsPerRow()) {}

void DisplayPainter::Present() {
  if (top_ <= bottom_) display_.RowsModified(static_cast<int>(top_), static_cast<int>(bottom_));
  top_ = PTRDIFF_MAX;
  bottom_ = PTRDIFF_MIN;
  pacer_.Repainted();
}

void DisplayPainter::PresentAndYield() {
  if (pacer_.RepaintDue()) Present();
  handleMessages_();
  // Anything may have happened to the picture meanwhile; find its pixels afresh.
  pixels_ = display_.ScanLine(0);
}
