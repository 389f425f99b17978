// The picture control on Win32: a window that shows the picture's memory as it is (a 32-bit
// top-down device-independent bitmap), only where Windows asks for a repaint; that reports
// every press (a double click as a second press) and every move, a left press capturing the
// mouse until its release; that, while it has the keyboard focus, reports the keys pressed
// and outlines the focus marker; and that reports requests for a context menu. To assistive
// technology it shows itself as the layer's table of cells (win32_accessible.h).

#include <utility>
#include <vector>

#include "image.h"
#include "win32_drawn_window.h"
#include "win32_keyboard.h"

namespace win32_platform {
namespace {

TShiftState ShiftStateOf(WPARAM keys) {
  TShiftState shift = 0;
  if (keys & MK_SHIFT) shift |= ssShift;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  if (keys & MK_CONTROL) shift |= ssCtrl;
  if (keys & MK_LBUTTON) shift |= ssLeft;
  if (keys & MK_RBUTTON) shift |= ssRight;
  if (keys & MK_MBUTTON) shift |= ssMiddle;
  return shift;
}

class ImageControl final : public DrawnControlOf<NativeImage> {
  using Drawn = DrawnControlOf<NativeImage>;

 public:
  ImageControl(TImage& image, NativeControl& parent) : image_(image) {
    Attach(CreateChild(kImageClass, 0, 0, parent), false);
  }

  void SetOutlines(const std::vector<TRect>& areas, TColor color) override {
    for (const TRect& area : outlines_) InvalidateArea(area);
    outlines_ = areas;
    outlineColor_ = ToColorRef(color);
    for (const TRect& area : outlines_) InvalidateArea(area);
  }

  void SetFocusMarker(const TRect& area) override {
    if (area == marker_) return;
    InvalidateMarker();
    marker_ = area;
    InvalidateMarker();
  }

  void SetAccessibleTable(std::shared_ptr<const TAccessibleTable> table) override {
    Accessible().SetTable(std::move(table),
                          [this](int index) { image_.CellToggleRequested(index); });
  }
  bool AccessibilityListening() const override { return AccessibleClient::Listening(); }
  void AccessibleCellsChanged(const std::vector<int>& cells) override {
    Accessible().CellsChanged(Handle(), cells);
  }
  void AccessibleFocusMoved() override { Accessible().FocusMoved(Handle()); }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Client coordinates, signed: left of or above the window while the mouse is captured.
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message) {
      // The class has no CS_DBLCLKS, so the double-click messages never come; were they to,
      // they would be the second press they are.
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        SetCapture(Handle());
        image_.MouseDown(mbLeft, ShiftStateOf(wParam), x, y);
        return 0;
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK:
        image_.MouseDown(mbRight, ShiftStateOf(wParam), x, y);
        return 0;
      case WM_MBUTTONDOWN:
      case WM_MBUTTONDBLCLK:
        image_.MouseDown(mbMiddle, ShiftStateOf(wParam), x, y);
        return 0;
      case WM_LBUTTONUP:
        if (GetCapture() == Handle()) ReleaseCapture();
        return 0;
      case WM_MBUTTONUP:
        return 0;
      // A right press is a press like any other (above); its release asks for the context
      // menu, as the default handling makes it do.
      case WM_RBUTTONUP:
        break;
      // The request is the picture's: it never goes on to the window (where, over the
      // caption, it would open the system menu).
      case WM_CONTEXTMENU:
        if (lParam == -1) {
          image_.ContextPopupFromKeyboard();
        } else {
          image_.ContextPopup(ClientPoint(lParam));
        }
        return 0;
      case WM_MOUSEMOVE:
        image_.MouseMove(ShiftStateOf(wParam), x, y);
        return 0;
      case WM_PAINT:
        // Whatever was waiting is painted now.
        image_.Painted();
        return Drawn::HandleMessage(message, wParam, lParam);
      // The arrows and the characters (Space) are the picture's, which the dialog handling
      // would otherwise take for moving the focus and for mnemonics; Tab and Enter stay the
      // dialog's. A click does not give the picture the focus: only Tab does.
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_KEYDOWN: {
        const TKey key = KeyOf(wParam);
        const TShiftState shift = HeldModifiers();
        // Keys with Ctrl or Alt are not the picture's: the message loop hands the form its
        // shortcuts, and Alt's keys are Windows' own.
        if (key == 0 || key == vkTab || (shift & (ssCtrl | ssAlt))) break;
        image_.KeyDown(key, shift);
        return 0;
      }
      // The marker shows only while the picture has the focus, and while Windows shows focus
      // frames at all.
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
        InvalidateMarker();
        break;
      case WM_UPDATEUISTATE: {
        const LRESULT result = Drawn::HandleMessage(message, wParam, lParam);
        InvalidateMarker();
        return result;
      }
      default:
        break;
    }
    return Drawn::HandleMessage(message, wParam, lParam);
  }

 protected:
  void Paint(HDC dc, const RECT& area) override {
    if (const TBitmap* picture = image_.PictureShown()) {
      PaintPicture(dc, area, *picture);
    } else {
      PaintWhatLiesBelow(dc);
    }
    PaintOutlines(dc);
    PaintMarker(dc);
  }

 private:
  void PaintPicture(HDC dc, const RECT& area, const TBitmap& picture) {
    const TRect shown = TRect{area.left, area.top, area.right, area.bottom}.Intersected(
        {0, 0, picture.Width(), picture.Height()});
    if (shown.IsEmpty()) return;
    // The picture's own memory, shown without a copy: 0xFFRRGGBB rows, top-down. The rows
    // asked for are described as a bitmap of their own, so that the source rectangle spans
    // its whole height: where a source rectangle starts within a top-down bitmap's rows is
    // where implementations have differed.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(picture.PixelsPerRow());
    info.bmiHeader.biHeight = -shown.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, shown.Left, shown.Top, shown.Width(), shown.Height(), shown.Left, 0,
                  shown.Width(), shown.Height(), picture.ScanLine(shown.Top), &info, DIB_RGB_COLORS,
                  SRCCOPY);
  }

  // Screen point `lParam` in client coordinates.
  TPoint ClientPoint(LPARAM lParam) const {
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(Handle(), &at);
    return {at.x, at.y};
  }

  void PaintOutlines(HDC dc) {
    if (outlines_.empty()) return;
    const HBRUSH brush = CreateSolidBrush(outlineColor_);
    for (const TRect& area : outlines_) {
      const RECT outline{area.Left, area.Top, area.Right, area.Bottom};
      FrameRect(dc, &outline, brush);
    }
    DeleteObject(brush);
  }

  void InvalidateArea(const TRect& area) {
    if (!Handle() || area.IsEmpty()) return;
    const RECT rect{area.Left, area.Top, area.Right, area.Bottom};
    InvalidateRect(Handle(), &rect, FALSE);
  }

  // The keyboard's place, outlined in the highlight colour over the picture, never into it.
  void PaintMarker(HDC dc) {
    if (marker_.IsEmpty() || GetFocus() != Handle()) return;
    if (SendMessageW(Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) return;
    const RECT outline{marker_.Left, marker_.Top, marker_.Right, marker_.Bottom};
    FrameRect(dc, &outline, GetSysColorBrush(COLOR_HIGHLIGHT));
  }

  // The outline lies inside the marker's rectangle. Not one of the picture's repaint
  // requests: those gather into one rectangle (TImage), which the marker would stretch across.
  void InvalidateMarker() {
    if (!Handle() || marker_.IsEmpty()) return;
    const RECT outline{marker_.Left, marker_.Top, marker_.Right, marker_.Bottom};
    InvalidateRect(Handle(), &outline, FALSE);
  }

  // Until it has a picture the control shows nothing of its own: the form's colour and the
  // controls it lies over (the editor's bevel) show through.
  void PaintWhatLiesBelow(HDC dc) {
    RECT client{};
    GetClientRect(Handle(), &client);
    FillRect(dc, &client, BackgroundBrush(Handle(), dc));
    RECT self{};
    GetWindowRect(Handle(), &self);
    std::vector<HWND> below;
    for (HWND sibling = GetWindow(Handle(), GW_HWNDNEXT); sibling != nullptr;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
      below.push_back(sibling);
    }
    // The lowest first, as they lie.
    for (auto it = below.rbegin(); it != below.rend(); ++it) {
      RECT other{};
      RECT common{};
      if (!IsWindowVisible(*it) || !GetWindowRect(*it, &other) ||
          !IntersectRect(&common, &self, &other)) {
        continue;
      }
      const int saved = SaveDC(dc);
      SetViewportOrgEx(dc, other.left - self.left, other.top - self.top, nullptr);
      IntersectClipRect(dc, 0, 0, other.right - other.left, other.bottom - other.top);
      SendMessageW(*it, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
      RestoreDC(dc, saved);
    }
  }

  TImage& image_;
  TRect marker_{};
  std::vector<TRect> outlines_;
  COLORREF outlineColor_ = 0;
};

}  // namespace
}  // namespace win32_platform

std::unique_ptr<NativeImage> native::CreateImage(TImage& image, NativeControl& parent) {
  return std::make_unique<win32_platform::ImageControl>(image, parent);
}
