#include "shape.h"

#include "native.h"

TShape::TShape(std::string name, TControl& parent) : TControl(std::move(name), &parent) {
  AttachNative(native::CreateShape(*this, ParentNative()));
}

void TShape::SetBrushColor(TColor color) {
  if (color == brushColor_) return;
  brushColor_ = color;
  Repaint();
}

void TShape::SetPenColor(TColor color) {
  if (color == penColor_) return;
  penColor_ = color;
  Repaint();
}

void TShape::Repaint() {
  Native().Invalidate({0, 0, Width(), Height()});
}
