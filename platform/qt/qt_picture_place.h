#pragma once

// Where a picture widget shows its picture's pixels on Qt, whose widgets count in
// device-independent pixels that a scaled screen (QT_SCALE_FACTOR, a monitor's own scale)
// turns into 1.5 or 2 device pixels each. The picture is drawn on the window's grid of device
// pixels at a whole scale (picture_placement.h), so that every cell is a square of whole
// device pixels. A widget's edges can fall between two device pixels (a widget at 105 on a
// screen scaled by 1.5 starts at 157.5): the picture is placed from the first whole device
// pixel inside the widget, and mouse positions and accessible rectangles are mapped through
// the same place.

#include <QPointF>
#include <QRect>
#include <QTransform>

#include "geometry.h"
#include "picture_placement.h"

class QWidget;

namespace qt_platform {

class PicturePlace {
 public:
  // The picture of a widget as the window shows it now; the picture has the widget's size.
  explicit PicturePlace(const QWidget& widget);
  // The same with the widget's top-left corner at `origin` device pixels (which a painter
  // says where it paints, for a grab as for the screen) on a screen of `ratio`.
  PicturePlace(const QWidget& widget, QPointF origin, double ratio);

  const TPicturePlacement& Placement() const { return place_; }

  // The transform from the grid's device pixels, counted from the first whole device pixel
  // inside the widget, to the widget's own coordinates: a painter with it draws device pixel
  // for device pixel.
  QTransform GridToWidget() const;
  // The grid's device pixels that a rectangle of the widget's touches.
  TRect GridRect(const QRectF& widgetArea) const;

  // The picture pixel under a point of the widget.
  TPoint PixelAt(QPointF widgetPoint) const;
  // The middle of a picture pixel, in the widget's coordinates.
  QPointF WidgetPoint(TPoint pixel) const;
  // The smallest rectangle of the widget's coordinates that covers these picture pixels.
  QRect WidgetRect(const TRect& pixels) const;

 private:
  double ratio_ = 1;
  // How far the grid starts inside the widget, in device pixels: from 0 up to, not
  // including, 1.
  QPointF shift_;
  TPicturePlacement place_;
};

}  // namespace qt_platform
