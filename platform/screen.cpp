#include "screen.h"

#include "native.h"

TScreen* Screen = nullptr;

TScreen::~TScreen() {
  SetCursor(crDefault);
}

void TScreen::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  native::SetBusyCursor(cursor == crHourGlass);
}

double TScreen::RefreshRate() const {
  const double rate = native::ScreenRefreshRate();
  // A rate the platform does not know, or one no screen has, counts as the common 60 Hz.
  return rate >= 1.0 && rate <= 1000.0 ? rate : 60.0;
}
