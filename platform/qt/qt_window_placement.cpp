// A window's frame and the screen's work area on Qt.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "form.h"
#include "qt_control.h"
#include "window_placement.h"

using qt_platform::FromQRect;
using qt_platform::WidgetOf;

TRect WindowFrame(const TForm& form) {
  return FromQRect(WidgetOf(form.Native())->window()->frameGeometry());
}

TRect WorkAreaOf(const TForm& form) {
  const QScreen* screen = WidgetOf(form.Native())->window()->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  // Without any screen (none connected yet) nothing limits the place.
  if (screen == nullptr) return WindowFrame(form).United({0, 0, 1 << 16, 1 << 16});
  return FromQRect(screen->availableGeometry());
}
