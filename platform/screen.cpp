#include "screen.h"

#include <QCursor>
#include <QGuiApplication>

TScreen* Screen = nullptr;

TScreen::~TScreen() {
  SetCursor(crDefault);
}

void TScreen::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  if (cursor_ != crDefault) QGuiApplication::restoreOverrideCursor();
  if (cursor == crHourGlass) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  cursor_ = cursor;
}
