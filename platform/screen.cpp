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
  return UsableRefreshRate(native::ScreenRefreshRate());
}

double UsableRefreshRate(double reported) {
  // Written so that NaN, for which every comparison is false, falls to 60 too.
  return reported >= 1.0 && reported <= 1000.0 ? reported : 60.0;
}
