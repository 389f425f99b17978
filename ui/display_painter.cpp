#include "display_painter.h"

#include <utility>

#include "application.h"
#include "screen.h"

DisplayPainter::DisplayPainter(TBitmap& display)
    : DisplayPainter(display, FramePacer(Screen->RefreshRate()),
                     IntervalPacer(Application->MessagePollInterval),
                     [] { Application->ProcessMessages(); }) {}

DisplayPainter::DisplayPainter(TBitmap& display, FramePacer repaints, IntervalPacer polls,
                               std::function<void()> handleMessages)
    : display_(display),
      repaints_(std::move(repaints)),
      polls_(std::move(polls)),
      handleMessages_(std::move(handleMessages)),
      pixels_(display.ScanLine(0)),
      stride_(display.PixelsPerRow()) {}

void DisplayPainter::Present() {
  if (top_ <= bottom_) display_.RowsModified(static_cast<int>(top_), static_cast<int>(bottom_));
  top_ = PTRDIFF_MAX;
  bottom_ = PTRDIFF_MIN;
  repaints_.Repainted();
}

void DisplayPainter::PresentAndYield() {
  if (repaints_.RepaintDue()) Present();
  if (!polls_.Due()) return;
  handleMessages_();
  polls_.Done();
  // Anything may have happened to the picture meanwhile; find its pixels afresh.
  pixels_ = display_.ScanLine(0);
}
