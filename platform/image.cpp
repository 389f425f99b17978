#include "image.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

#include "application.h"

namespace {

TShiftState ShiftStateOf(const QMouseEvent& event) {
  TShiftState shift = 0;
  const Qt::KeyboardModifiers keys = event.modifiers();
  if (keys & Qt::ShiftModifier) shift |= ssShift;
  if (keys & Qt::AltModifier) shift |= ssAlt;
  if (keys & Qt::ControlModifier) shift |= ssCtrl;
  const Qt::MouseButtons buttons = event.buttons();
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

// The pixel under the pointer. Positions can be fractional on scaled screens, and, while the
// mouse is captured, anywhere on the desktop: they are floored and kept inside int.
int PixelCoordinate(double position) {
  if (std::isnan(position)) return 0;
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::floor(position), kLowest, kHighest));
}

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
}

TBitmap* TImage::Picture() {
  if (!bitmap_) {
    bitmap_ = std::make_unique<TBitmap>(width(), height(),
                                        [this](const QRect& area) { AskToRepaint(area); });
    // From now on the picture covers the whole control: nothing behind it needs painting
    // first, so a repaint no longer fills the background under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    AskToRepaint(rect());
  }
  return bitmap_.get();
}

void TImage::AskToRepaint(const QRect& area) {
  // One growing rectangle rather than one request per change: Qt keeps every requested
  // rectangle in a region, and thousands of small ones cost more than painting them.
  pendingRepaint_ = pendingRepaint_.united(area);
  update(pendingRepaint_);
}

void TImage::paintEvent(QPaintEvent* event) {
  pendingRepaint_ = QRect();
  if (!bitmap_) return;
  QPainter painter(this);
  // Drawn pixel for pixel; on a scaled screen each pixel becomes a block, never a blur.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(event->rect(), bitmap_->Image(), event->rect());
}

void TImage::mousePressEvent(QMouseEvent* event) {
  unreleasedPress_ = event->button();
  Press(*event);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  unreleasedPress_ = Qt::NoButton;
  QWidget::mouseReleaseEvent(event);
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
  // Every press counts, so a double click is two presses. Depending on the platform, Qt
  // hands the widget the second press as the double click alone, or as a press and then the
  // double click; count it once either way.
  if (unreleasedPress_ == event->button()) return;
  unreleasedPress_ = event->button();
  Press(*event);
}

void TImage::Press(const QMouseEvent& event) {
  TMouseButton button;
  switch (event.button()) {
    case Qt::LeftButton:
      button = mbLeft;
      break;
    case Qt::RightButton:
      button = mbRight;
      break;
    case Qt::MiddleButton:
      button = mbMiddle;
      break;
    default:
      return;
  }
  const TShiftState shift = ShiftStateOf(event);
  const int x = PixelCoordinate(event.position().x());
  const int y = PixelCoordinate(event.position().y());
  Application->RunHandler([&] { emit OnMouseDown(button, shift, x, y); });
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
  const int x = PixelCoordinate(event->position().x());
  const int y = PixelCoordinate(event->position().y());
  // Qt keeps sending moves to a widget while any button pressed on it is held; only the
  // left button captures the mouse.
  const bool captured = event->buttons() & Qt::LeftButton;
  if (!captured && !rect().contains(x, y)) return;
  const TShiftState shift = ShiftStateOf(*event);
  Application->RunHandler([&] { emit OnMouseMove(shift, x, y); });
}
