#include "colors.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

QColor ToQColor(TColor color) {
  if (color == clBtnFace) return QApplication::palette().color(QPalette::Button);
  return QColor::fromRgb(color & 0xFFFFFFu);
}

TColor FromQColor(const QColor& color) {
  return color.rgb() & 0xFFFFFFu;
}
