// A window's frame and the screen's work area on Win32.

#include "form.h"
#include "win32_window.h"
#include "window_placement.h"

using win32_platform::HandleOf;

TRect WindowFrame(const TForm& form) {
  RECT frame{};
  const HWND window = HandleOf(form.Native());
  if (!window || !GetWindowRect(window, &frame)) return form.BoundsRect();
  return {frame.left, frame.top, frame.right, frame.bottom};
}

TRect WorkAreaOf(const TForm& form) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  const HMONITOR nearest = MonitorFromWindow(HandleOf(form.Native()), MONITOR_DEFAULTTOPRIMARY);
  if (nearest && GetMonitorInfoW(nearest, &monitor)) {
    const RECT& work = monitor.rcWork;
    return {work.left, work.top, work.right, work.bottom};
  }
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return {work.left, work.top, work.right, work.bottom};
}
