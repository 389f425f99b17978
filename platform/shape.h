#pragma once

#include "colors.h"
#include "control.h"

// A rectangle with a one-pixel outline in the pen colour, filled with the brush colour.
class TShape final : public TControl {
 public:
  TShape(std::string name, TControl& parent);
  const char* ClassName() const override { return "TShape"; }

  void SetBrushColor(TColor color);
  TColor BrushColor() const { return brushColor_; }
  void SetPenColor(TColor color);
  TColor PenColor() const { return penColor_; }

 private:
  void Repaint();

  TColor brushColor_ = clWhite;
  TColor penColor_ = clBlack;
};
