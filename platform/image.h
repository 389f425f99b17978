#pragma once

#include <QWidget>
#include <memory>

#include "canvas.h"
#include "mouse.h"

// A picture on the window: a bitmap of the control's own size, created white on the first
// use of its canvas. Until then the control shows nothing of its own.
//
// A left-button press captures the mouse until release: meanwhile moves arrive wherever the
// pointer goes, with coordinates outside the picture. Other moves arrive only over it.
class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr);

  TCanvas* Canvas() { return Picture()->Canvas(); }
  TBitmap* Picture();
  bool HasPicture() const { return bitmap_ != nullptr; }

  int Width() const { return width(); }
  int Height() const { return height(); }

 signals:
  void OnMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void OnMouseMove(TShiftState shift, int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void AskToRepaint(const QRect& area);
  void Press(const QMouseEvent& event);

  std::unique_ptr<TBitmap> bitmap_;
  QRect pendingRepaint_;
  Qt::MouseButton unreleasedPress_ = Qt::NoButton;
};
