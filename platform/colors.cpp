#include "colors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

QColor ToQColor(TColor color) {
  switch (color) {
    case clBtnFace:
      return QApplication::palette().color(QPalette::Button);
    case clWindowText:
      return QApplication::palette().color(QPalette::WindowText);
    default:
      return QColor::fromRgb(color & 0xFFFFFFu);
  }
}

TColor FromQColor(const QColor& color) {
  return color.rgb() & 0xFFFFFFu;
}
