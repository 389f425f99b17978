#include "image.h"

#include <utility>

#include "application.h"
#include "native.h"

TImage::TImage(std::string name, TControl& parent) : TControl(std::move(name), &parent) {
  AttachNative(native::CreateImage(*this, ParentNative()));
}

TImage::~TImage() = default;

TBitmap* TImage::Picture() {
  if (!bitmap_) {
    bitmap_ = std::make_unique<TBitmap>(Width(), Height(),
                                        [this](const TRect& area) { Native().Invalidate(area); });
    Native().Invalidate({0, 0, Width(), Height()});
  }
  return bitmap_.get();
}

void TImage::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  Application->RunHandler([&] {
    if (OnMouseDown) OnMouseDown(button, shift, x, y);
  });
}

void TImage::MouseMove(TShiftState shift, int x, int y) {
  // Only the left button captures the mouse; some platforms keep reporting moves to the
  // control while any button pressed on it is held.
  const bool captured = (shift & ssLeft) != 0;
  if (!captured && !TRect{0, 0, Width(), Height()}.Contains({x, y})) return;
  Application->RunHandler([&] {
    if (OnMouseMove) OnMouseMove(shift, x, y);
  });
}

void TImage::KeyDown(TKey key, TShiftState shift) {
  Application->RunHandler([&] {
    if (OnKeyDown) OnKeyDown(key, shift);
  });
}

void TImage::ContextPopup(TPoint at) {
  Application->RunHandler([&] {
    if (OnContextPopup) OnContextPopup(at);
  });
}

NativeImage& TImage::Image() const {
  return static_cast<NativeImage&>(Native());
}

void TImage::SetFocusMarker(const TRect& area) {
  Image().SetFocusMarker(area);
}

void TImage::SetAccessibleTable(int columns, int rows, TAccessibleCellSource cells) {
  Image().SetAccessibleTable(columns, rows, std::move(cells));
}

void TImage::AccessibleCellChanged(int column, int row) {
  Image().AccessibleCellChanged(column, row);
}

void TImage::SetAccessibleFocus(int column, int row) {
  Image().SetAccessibleFocus(column, row);
}
