#pragma once

#include <functional>
#include <memory>

#include "accessible_cell.h"
#include "canvas.h"
#include "control.h"
#include "keyboard.h"
#include "mouse.h"

class NativeImage;

// A picture on the window: a bitmap of the control's own size, created white on the first
// use of its canvas. Until then the control shows nothing of its own.
//
// A left-button press captures the mouse until release: meanwhile moves arrive wherever the
// pointer goes, with coordinates outside the picture. Other moves arrive only over it.
class TImage final : public TControl {
 public:
  TImage(std::string name, TControl& parent);
  ~TImage() override;
  const char* ClassName() const override { return "TImage"; }

  TCanvas* Canvas() { return Picture()->Canvas(); }
  TBitmap* Picture();
  bool HasPicture() const { return bitmap_ != nullptr; }
  // The picture for the platform to show; null before the first use.
  const TBitmap* PictureShown() const { return bitmap_.get(); }

  // The platform reports every press and every move it delivers to the control, in client
  // coordinates; these run the handlers.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  // ...and every key pressed while it has the focus...
  void KeyDown(TKey key, TShiftState shift);
  // ...and the user's request for a context menu, at a point of the client area: where the
  // right button was released, or, from the keyboard, the middle of the focus marker.
  void ContextPopup(TPoint at);

  // The rectangle outlined over the picture while the control has the keyboard focus.
  void SetFocusMarker(const TRect& area);

  // Assistive technology sees the picture as a table of columns × rows checkable cells,
  // which `cells` describes: the window tells it when a cell changes and where the keyboard
  // cursor is.
  void SetAccessibleTable(int columns, int rows, TAccessibleCellSource cells);
  void AccessibleCellChanged(int column, int row);
  void SetAccessibleFocus(int column, int row);

  std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
  std::function<void(TShiftState shift, int x, int y)> OnMouseMove;
  std::function<void(TKey key, TShiftState shift)> OnKeyDown;
  std::function<void(TPoint at)> OnContextPopup;

 private:
  NativeImage& Image() const;

  std::unique_ptr<TBitmap> bitmap_;
};
