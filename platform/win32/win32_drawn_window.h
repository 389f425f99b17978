#pragma once

// A control the program paints itself, in a window of one of its own classes: it covers its
// whole area in WM_PAINT (and in WM_PRINTCLIENT, for a copy of it), so nothing is erased
// first. Plain Win32 names such a window by its window text, which nothing shows: that is
// its accessible name, which its account for assistive technology also gives.

#include <string>

#include "win32_window.h"

namespace win32_platform {

template <class Base>
class DrawnControlOf : public Win32ControlOf<Base> {
 public:
  void SetText(const std::string&) override {}
  std::string Text() const override { return {}; }
  void SetAccessibility(const std::string& name, const std::string& description) override {
    if (this->Handle()) SetWindowTextW(this->Handle(), Widen(name).c_str());
    Win32ControlOf<Base>::SetAccessibility(name, description);
  }
  void Invalidate(const TRect& area) override {
    if (!this->Handle()) return;
    const RECT rect = this->DeviceArea(area);
    InvalidateRect(this->Handle(), &rect, FALSE);
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    const HWND hwnd = this->Handle();
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT paint{};
        if (const HDC dc = BeginPaint(hwnd, &paint)) {
          Paint(dc, paint.rcPaint);
          EndPaint(hwnd, &paint);
        }
        return 0;
      }
      case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(hwnd, &client);
        Paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
      }
      case WM_ERASEBKGND:
        return 1;
      // It draws no text, but has the form's font as every control does.
      case WM_GETFONT:
        return SendMessageW(GetAncestor(hwnd, GA_ROOT), WM_GETFONT, 0, 0);
      default:
        return this->CallDefault(message, wParam, lParam);
    }
  }

 protected:
  // Paints at least `area` of the client area.
  virtual void Paint(HDC dc, const RECT& area) = 0;

  static void FillSolid(HDC dc, const RECT& area, COLORREF color) {
    const COLORREF previous = SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
  }
};

using DrawnControl = DrawnControlOf<NativeControl>;

}  // namespace win32_platform
