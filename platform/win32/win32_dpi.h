#pragma once

// The screen's dots per inch on Win32. The layer lays the windows out for 96 dpi; the program
// is aware of each monitor's dpi (its manifest says so), so Windows neither stretches nor blurs
// its windows, and the platform multiplies every place, size and font by dpi / 96 as it makes
// and places the windows, and again when a window moves to a monitor of another dpi.
//
// The functions that tell a window's own dpi came with Windows 10; they are looked up in
// user32 as the program starts, and on older systems (and Wine, where they may be missing)
// the screen's one dpi, which a dpi-aware program there is told, takes their place.

#include "geometry.h"
#include "win32_api.h"

namespace win32_platform {

inline constexpr UINT kLayoutDpi = 96;

// The dpi a window is shown at now, or the screen's for none: that of the form it lies in,
// which the form keeps as it hears of it (at first from Windows, then from WM_DPICHANGED), so
// that its controls take their places at the form's dpi while it changes.
UINT DpiOf(HWND hwnd);
// Sets the dpi a form's window and its controls are laid out for; 0 forgets it (the window
// goes).
void SetFormDpi(HWND form, UINT dpi);
// The dpi Windows shows a window at.
UINT SystemDpiOf(HWND hwnd);

// A length or coordinate of the layout in the device pixels of `dpi`, rounded to the nearest,
// and back. Edges are scaled each on its own, so that controls side by side stay so.
int ToDevice(int layout, UINT dpi);
int ToLayout(int device, UINT dpi);
TRect ToDevice(const TRect& layout, UINT dpi);
TRect ToLayout(const TRect& device, UINT dpi);

// The window rectangle of a window with this style whose client area is `client`, at `dpi`
// (the frame and the menu bar grow with it).
RECT WindowRectForClient(const RECT& client, DWORD style, bool menu, DWORD exStyle, UINT dpi);

}  // namespace win32_platform
