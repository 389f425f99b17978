#include "win32_dpi.h"

namespace win32_platform {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// A function of user32 that older systems lack, or null.
template <class Function>
Function User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  // GetProcAddress gives every function one type; the name says which it is.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
const auto adjustWindowRectExForDpi =
    User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");

// The screen's dpi, which Windows gives a dpi-aware program before Windows 10 (and Windows
// 8.1's monitors all alike, as it tells programs aware of the system's dpi).
UINT ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  if (screen == nullptr) return kLayoutDpi;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
}

// The window property of a form's window that holds the dpi it is laid out for.
constexpr const wchar_t* kDpiProperty = L"Tessivo2D.Dpi";

}  // namespace

UINT SystemDpiOf(HWND hwnd) {
  if (hwnd != nullptr && getDpiForWindow != nullptr) {
    if (const UINT dpi = getDpiForWindow(hwnd)) return dpi;
  }
  return ScreenDpi();
}

UINT DpiOf(HWND hwnd) {
  const HWND form = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  if (form != nullptr) {
    if (const auto dpi = reinterpret_cast<UINT_PTR>(GetPropW(form, kDpiProperty))) {
      return static_cast<UINT>(dpi);
    }
  }
  return SystemDpiOf(hwnd);
}

void SetFormDpi(HWND form, UINT dpi) {
  if (form == nullptr) return;
  if (dpi == 0) {
    RemovePropW(form, kDpiProperty);
  } else {
    SetPropW(form, kDpiProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
  }
}

int ToDevice(int layout, UINT dpi) {
  return MulDiv(layout, static_cast<int>(dpi), static_cast<int>(kLayoutDpi));
}

int ToLayout(int device, UINT dpi) {
  if (dpi == 0) return device;
  return MulDiv(device, static_cast<int>(kLayoutDpi), static_cast<int>(dpi));
}

TRect ToDevice(const TRect& layout, UINT dpi) {
  return {ToDevice(layout.Left, dpi), ToDevice(layout.Top, dpi), ToDevice(layout.Right, dpi),
          ToDevice(layout.Bottom, dpi)};
}

TRect ToLayout(const TRect& device, UINT dpi) {
  return {ToLayout(device.Left, dpi), ToLayout(device.Top, dpi), ToLayout(device.Right, dpi),
          ToLayout(device.Bottom, dpi)};
}

RECT WindowRectForClient(const RECT& client, DWORD style, bool menu, DWORD exStyle, UINT dpi) {
  RECT rect = client;
  if (adjustWindowRectExForDpi != nullptr) {
    adjustWindowRectExForDpi(&rect, style, menu, exStyle, dpi);
  } else {
    AdjustWindowRectEx(&rect, style, menu, exStyle);
  }
  return rect;
}

}  // namespace win32_platform
