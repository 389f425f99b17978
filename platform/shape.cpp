#include "shape.h"

#include <QColor>
#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetBrushColor(TColor color) {
  if (color == brushColor_) return;
  brushColor_ = color;
  update();
}

void TShape::SetPenColor(TColor color) {
  if (color == penColor_) return;
  penColor_ = color;
  update();
}

void TShape::setBrushColor(const QColor& color) {
  SetBrushColor(FromQColor(color));
}
void TShape::setPenColor(const QColor& color) {
  SetPenColor(FromQColor(color));
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(penColor_));
  painter.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(brushColor_));
}
