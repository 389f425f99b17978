/*
 * Turns the layer's colours into Qt's: two system colours follow the application's palette, others
 * are read as 0xRRGGBB.
 */
#include <QApplication>
#include <QPalette>

#include "qt_control.h"

namespace qt_platform {

QColor ToQColor(TColor color) {
  if (color == clBtnFace) return QApplication::palette().color(QPalette::Button);
  if (color == clWindowText) return QApplication::palette().color(QPalette::WindowText);
  return QColor::fromRgb(color & 0xFFFFFFu);
}

}  // namespace qt_platform
