#include "win32_hint.h"

namespace win32_platform {
namespace {

// The window property that leads from a form's window to its tooltip control.
constexpr const wchar_t* kToolTipProperty = L"Tessivo2D.ToolTip";

// Long tips (the editor's names up to nine cells) wrap at this width rather than run across
// the screen.
constexpr int kMaxTipWidth = 400;

// Made with the first tip of a form. Owned by the form's window, it goes with it.
HWND MakeToolTip(HWND form) {
  const HWND tip =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_NOFADE | TTS_NOANIMATE,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
                      GetModuleHandleW(nullptr), nullptr);
  if (tip == nullptr) return nullptr;
  SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
  SetPropW(form, kToolTipProperty, tip);
  return tip;
}

// The tool of a control: the control's window itself, whose mouse messages the tooltip
// watches by subclassing it.
TTTOOLINFOW ToolOf(HWND control) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  const HWND parent = GetParent(control);
  tool.hwnd = parent ? parent : control;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  return tool;
}

}  // namespace

HWND ToolTipOf(HWND window) {
  const HWND form = window ? GetAncestor(window, GA_ROOT) : nullptr;
  return form ? static_cast<HWND>(GetPropW(form, kToolTipProperty)) : nullptr;
}

void SetToolTip(HWND control, const std::wstring& text, bool hadTip) {
  if (control == nullptr) return;
  HWND tip = ToolTipOf(control);
  if (tip == nullptr) {
    if (text.empty()) return;
    tip = MakeToolTip(GetAncestor(control, GA_ROOT));
    if (tip == nullptr) return;
  }
  TTTOOLINFOW tool = ToolOf(control);
  // The tooltip copies the text.
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  if (text.empty()) {
    if (hadTip) SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  } else if (hadTip) {
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

}  // namespace win32_platform
