#include "qt_picture_place.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qt_platform {
namespace {

// Positions that come from whole device pixels arrive divided by the scale, and come back a
// hair off a whole number when multiplied again; within this they are that whole number.
constexpr double kSnap = 1e-3;

// A device coordinate, kept inside int: while the mouse is captured, points come from anywhere
// on the desktop, and NaN from nowhere.
int WholeDevicePixel(double position) {
  if (std::isnan(position)) return 0;
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::floor(position + kSnap), kLowest, kHighest));
}

int RoundedDown(double value) {
  return WholeDevicePixel(value);
}

int RoundedUp(double value) {
  return -WholeDevicePixel(-value);
}

}  // namespace

PicturePlace::PicturePlace(const QWidget& widget)
    : PicturePlace(
          widget, QPointF(widget.mapTo(widget.window(), QPoint(0, 0))) * widget.devicePixelRatioF(),
          widget.devicePixelRatioF()) {}

PicturePlace::PicturePlace(const QWidget& widget, QPointF origin, double ratio)
    : ratio_(ratio > 0 && std::isfinite(ratio) ? ratio : 1) {
  // The grid starts at the first whole device pixel inside the widget and ends at the last.
  const int left = RoundedUp(origin.x());
  const int top = RoundedUp(origin.y());
  shift_ = QPointF(left - origin.x(), top - origin.y());
  const int right = RoundedDown(origin.x() + widget.width() * ratio_);
  const int bottom = RoundedDown(origin.y() + widget.height() * ratio_);
  place_ = TPicturePlacement::Centred(widget.width(), widget.height(), right - left, bottom - top,
                                      ratio_);
}

QTransform PicturePlace::GridToWidget() const {
  return QTransform(1 / ratio_, 0, 0, 1 / ratio_, shift_.x() / ratio_, shift_.y() / ratio_);
}

TRect PicturePlace::GridRect(const QRectF& widgetArea) const {
  return {RoundedDown(widgetArea.left() * ratio_ - shift_.x()),
          RoundedDown(widgetArea.top() * ratio_ - shift_.y()),
          RoundedUp(widgetArea.right() * ratio_ - shift_.x()),
          RoundedUp(widgetArea.bottom() * ratio_ - shift_.y())};
}

TPoint PicturePlace::PixelAt(QPointF widgetPoint) const {
  return place_.PixelAt({WholeDevicePixel(widgetPoint.x() * ratio_ - shift_.x()),
                         WholeDevicePixel(widgetPoint.y() * ratio_ - shift_.y())});
}

QPointF PicturePlace::WidgetPoint(TPoint pixel) const {
  const TPoint device = place_.DeviceOf(pixel);
  const double middle = place_.Scale / 2.0;
  return {(device.X + middle + shift_.x()) / ratio_, (device.Y + middle + shift_.y()) / ratio_};
}

QRect PicturePlace::WidgetRect(const TRect& pixels) const {
  const TRect device = place_.ToDevice(pixels);
  const int left = RoundedDown((device.Left + shift_.x()) / ratio_);
  const int top = RoundedDown((device.Top + shift_.y()) / ratio_);
  const int right = RoundedUp((device.Right + shift_.x()) / ratio_);
  const int bottom = RoundedUp((device.Bottom + shift_.y()) / ratio_);
  return {left, top, right - left, bottom - top};
}

}  // namespace qt_platform
