#pragma once

// A control the program paints itself, in a window of one of its own classes: it covers its
// whole area in WM_PAINT (and in WM_PRINTCLIENT, for a copy of it), so nothing is erased
// first. Plain Win32 names such a window by its window text, which nothing shows: that is
// its accessible name.

#include <string>

#include "win32_window.h"

namespace win32_platform {

class DrawnControl : public Win32Control {
 public:
  void SetText(const std::string&) override {}
  std::string Text() const override { return {}; }
  void SetAccessibility(const std::string& name, const std::string&) override {
    if (Handle()) SetWindowTextW(Handle(), Widen(name).c_str());
  }
  void Invalidate(const TRect& area) override {
    const RECT rect{area.Left, area.Top, area.Right, area.Bottom};
    if (Handle()) InvalidateRect(Handle(), &rect, FALSE);
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT paint{};
        if (const HDC dc = BeginPaint(Handle(), &paint)) {
          Paint(dc, paint.rcPaint);
          EndPaint(Handle(), &paint);
        }
        return 0;
      }
      case WM_PRINTCLIENT: {
        RECT client{};
        GetClientRect(Handle(), &client);
        Paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
      }
      case WM_ERASEBKGND:
        return 1;
      // It draws no text, but has the form's font as every control does.
      case WM_GETFONT:
        return SendMessageW(GetAncestor(Handle(), GA_ROOT), WM_GETFONT, 0, 0);
      default:
        return CallDefault(message, wParam, lParam);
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

}  // namespace win32_platform
