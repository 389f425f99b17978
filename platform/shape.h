#pragma once

#include <QWidget>

#include "colors.h"

// A rectangle with a one-pixel outline in the pen colour, filled with the brush colour.
class TShape : public QWidget {
  Q_OBJECT

 public:
  explicit TShape(QWidget* parent = nullptr);

  void SetBrushColor(TColor color);
  TColor BrushColor() const { return brushColor_; }
  void SetPenColor(TColor color);
  TColor PenColor() const { return penColor_; }

  // Settings of the form description.
  void setBrushColor(const QColor& color);
  void setPenColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TColor brushColor_ = clWhite;
  TColor penColor_ = clBlack;
};
