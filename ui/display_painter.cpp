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
  AskForRepaint();
  repaints_.Repainted();
}

void DisplayPainter::AskForRepaint() {
  if (top_ <= bottom_) display_.RowsModified(static_cast<int>(top_), static_cast<int>(bottom_));
  top_ = PTRDIFF_MAX;
  bottom_ = PTRDIFF_MIN;
}

// Thousands of yields a second, most of which do nothing: the clock is read once for both
// decisions, and again only after the messages were handled.
void DisplayPainter::PresentAndYield() {
  const auto now = polls_.ReadClock();
  if (repaints_.RepaintDueAt(now)) {
    AskForRepaint();
    repaints_.RepaintedAt(now);
  }
  if (!polls_.DueAt(now)) return;
  handleMessages_();
  polls_.Done();
  // Anything may have happened to the picture meanwhile; find its pixels afresh.
  pixels_ = display_.ScanLine(0);
}
