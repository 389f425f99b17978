#pragma once

// The native side of a control on Win32: one window, which the native control owns and
// destroys. Windows of the program's own classes and the standard controls (subclassed) send
// every message through one route, which handles what all of them share: the busy cursor,
// the notifications a child sends its parent, the window's destruction, and errors, which
// must never leave a window procedure.

#include "win32_api.h"  // IWYU pragma: export

#include <string>
#include <string_view>

#include "colors.h"
#include "geometry.h"
#include "native.h"
#include "win32_accessible.h"
#include "win32_hint.h"

namespace win32_platform {

// UTF-8 in the layer, UTF-16 at the API.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// An RGB colour, or one of the system's colours looked up now.
COLORREF ToColorRef(TColor color);

// The window classes the program registers for the windows it draws itself.
inline constexpr const wchar_t* kFormClass = L"Tessivo2D.Form";
inline constexpr const wchar_t* kImageClass = L"Tessivo2D.Image";
inline constexpr const wchar_t* kShapeClass = L"Tessivo2D.Shape";
inline constexpr const wchar_t* kBevelClass = L"Tessivo2D.Bevel";
void RegisterWindowClasses();

// The hourglass over every window of the program while the application is busy.
bool ApplicationBusy();
void SetApplicationBusy(bool busy);

// A window of the program, as its native control sees it.
class Win32Window {
 public:
  Win32Window() = default;
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Null once the window is destroyed (a closed form takes its controls with it).
  HWND Handle() const { return hwnd_; }

  // The native control of one of the program's windows, or null.
  static Win32Window* FromHandle(HWND hwnd);

  // A notification this control sent its parent with WM_COMMAND (BN_CLICKED, ...).
  virtual void Notified(WORD) {}

  // Every message routed to the window, after what all windows share.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The default handling: the class's own window procedure for a standard control.
  LRESULT CallDefault(UINT message, WPARAM wParam, LPARAM lParam);

  // What assistive technology is told of the window beyond Windows' own account.
  AccessibleClient& Accessible() { return accessible_; }

 protected:
  // Takes the window just created. A standard control's messages are routed by subclassing
  // it; a window of the program's own classes routes them itself.
  void Attach(HWND hwnd, bool standardControl);
  // Destroys the window now; a native control that owns what its window uses (a font, a
  // brush) calls it in its destructor, before those go.
  void DestroyNow();

 private:
  friend LRESULT RouteMessage(Win32Window& window, UINT message, WPARAM wParam, LPARAM lParam);
  void Detach();

  HWND hwnd_ = nullptr;
  bool subclassed_ = false;
  AccessibleClient accessible_;
};

// Hands a message to the window's native control, after what all windows share.
LRESULT RouteMessage(Win32Window& window, UINT message, WPARAM wParam, LPARAM lParam);

// The window of a native control of this platform.
HWND HandleOf(NativeControl& control);

// A child window with the font of the form it lies in, visible, placed over its siblings so
// that a control lies over those made before it.
HWND CreateChild(const wchar_t* className, DWORD style, DWORD exStyle, NativeControl& parent);

// The brush a child's background is painted with: the form's colour, as the form answers
// WM_CTLCOLORSTATIC; it also sets the device context's text and background colours.
HBRUSH BackgroundBrush(HWND child, HDC dc);

// What every control's window does alike, for a native control of the kind Base. A kind of
// control whose window text is not its text overrides SetText and Text.
template <class Base>
class Win32ControlOf : public Base, public Win32Window {
 public:
  void SetBounds(const TRect& bounds) override {
    if (Handle())
      MoveWindow(Handle(), bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), TRUE);
  }
  TRect Bounds() const override {
    RECT rect{};
    if (!Handle() || !GetWindowRect(Handle(), &rect)) return {};
    MapWindowPoints(HWND_DESKTOP, GetParent(Handle()), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right, rect.bottom};
  }
  void SetText(const std::string& text) override {
    if (Handle()) SetWindowTextW(Handle(), Widen(text).c_str());
  }
  std::string Text() const override {
    if (!Handle()) return {};
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
  }
  void SetEnabled(bool enabled) override {
    if (Handle()) EnableWindow(Handle(), enabled);
  }
  bool Enabled() const override { return Handle() && IsWindowEnabled(Handle()); }
  void SetTabStop(bool tabStop) override {
    if (!Handle()) return;
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    SetWindowLongPtrW(Handle(), GWL_STYLE,
                      tabStop ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP});
  }
  void SetFocus() override {
    if (Handle()) ::SetFocus(Handle());
  }
  bool Focused() const override { return Handle() && GetFocus() == Handle(); }
  // Windows names a control by its text; a name given here, such as an edit field's, comes
  // first.
  void SetAccessibility(const std::string& name, const std::string& description) override {
    Accessible().SetText(name, description);
  }
  void Invalidate(const TRect& area) override {
    const RECT rect{area.Left, area.Top, area.Right, area.Bottom};
    if (Handle()) InvalidateRect(Handle(), &rect, TRUE);
  }
  void Update() override {
    if (Handle()) UpdateWindow(Handle());
  }
  void SetHint(const std::string& hint) override {
    if (!Handle()) return;
    SetToolTip(Handle(), Widen(hint), hasTip_);
    hasTip_ = !hint.empty();
  }

 private:
  bool hasTip_ = false;
};

using Win32Control = Win32ControlOf<NativeControl>;

}  // namespace win32_platform
