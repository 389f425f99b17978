// The two controls the program draws itself besides the pictures: the shape (a pen outline
// filled with the brush) and the bevel (a lowered edge the mouse passes through).

#include "bevel.h"
#include "shape.h"
#include "win32_drawn_window.h"
#include "win32_window.h"

namespace win32_platform {
namespace {

class ShapeControl final : public DrawnControl {
 public:
  ShapeControl(const TShape& shape, NativeControl& parent) : shape_(shape) {
    Attach(CreateChild(kShapeClass, 0, 0, parent), false);
  }

 protected:
  void Paint(HDC dc, const RECT&) override {
    RECT area{};
    GetClientRect(Handle(), &area);
    FillSolid(dc, area, ToColorRef(shape_.PenColor()));
    InflateRect(&area, -1, -1);
    if (!IsRectEmpty(&area)) FillSolid(dc, area, ToColorRef(shape_.BrushColor()));
  }

 private:
  const TShape& shape_;
};

class BevelControl final : public DrawnControl {
 public:
  explicit BevelControl(NativeControl& parent) {
    Attach(CreateChild(kBevelClass, 0, 0, parent), false);
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // What lies over it or under it gets the mouse.
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    return DrawnControl::HandleMessage(message, wParam, lParam);
  }

 protected:
  // Lowered: a shadow along the top and left edges, a highlight along the bottom and right.
  void Paint(HDC dc, const RECT&) override {
    RECT area{};
    GetClientRect(Handle(), &area);
    FillRect(dc, &area, BackgroundBrush(Handle(), dc));
    DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT);
  }
};

}  // namespace
}  // namespace win32_platform

namespace native {

using namespace win32_platform;

std::unique_ptr<NativeControl> CreateShape(TShape& shape, NativeControl& parent) {
  return std::make_unique<ShapeControl>(shape, parent);
}

std::unique_ptr<NativeControl> CreateBevel(TBevel&, NativeControl& parent) {
  return std::make_unique<BevelControl>(parent);
}

}  // namespace native
