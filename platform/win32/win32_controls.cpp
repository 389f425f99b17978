// The controls that Windows' own controls show: the group box, the label, the button, the
// edit field and the status bar.

#include "bevel.h"
#include "button.h"
#include "check_box.h"
#include "edit.h"
#include "group_box.h"
#include "label.h"
#include "status_bar.h"
#include "win32_window.h"

namespace win32_platform {
namespace {

// A real group box, which holds its controls as child windows. Those send their
// notifications to it, which the message route hands on; the keyboard passes it by and Tab
// goes into it (WS_EX_CONTROLPARENT).
class GroupBoxControl final : public Win32Control {
 public:
  explicit GroupBoxControl(NativeControl& parent) {
    Attach(CreateChild(L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, parent),
           true);
  }
  void SetTabStop(bool) override {}

  // Active Accessibility has no group of some of a window's children in their place: the
  // members stay controls of their own, each with its name, and what the group's name says
  // becomes the box's description, told of as it changes.
  void SetAccessibleGroup(const std::vector<NativeControl*>&, const std::string& name) override {
    if (name == groupName_) return;
    groupName_ = name;
    Accessible().SetText(Text(), name);
    if (Handle()) {
      NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
    }
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // Its labels' colours are the form's, as are its own.
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN:
        return SendMessageW(GetParent(Handle()), message, wParam, lParam);
      // A group box paints only its frame and caption; its inside is the form's colour.
      case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(Handle(), &client);
        const auto dc = reinterpret_cast<HDC>(wParam);
        FillRect(dc, &client, BackgroundBrush(Handle(), dc));
        return 1;
      }
      // The controls inside get the mouse; the box itself does not pass it to the form.
      case WM_NCHITTEST:
        return HTCLIENT;
      default:
        return CallDefault(message, wParam, lParam);
    }
  }

 private:
  std::string groupName_;
};

// A label grows to the right when its text needs more room than its place gives.
class LabelControl final : public Win32Control {
 public:
  explicit LabelControl(NativeControl& parent) {
    Attach(CreateChild(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, parent), true);
  }
  void SetText(const std::string& text) override {
    Win32Control::SetText(text);
    Grow();
  }
  void SetBounds(const TRect& bounds) override {
    Win32Control::SetBounds(bounds);
    Grow();
  }

 private:
  void Grow() {
    if (!Handle()) return;
    const std::wstring text = Widen(Text());
    const HDC dc = GetDC(Handle());
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
    const HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    SIZE needed{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &needed);
    if (previous) SelectObject(dc, previous);
    ReleaseDC(Handle(), dc);
    const TRect bounds = DeviceBounds();
    if (bounds.Width() < needed.cx) {
      SetWindowPos(Handle(), nullptr, 0, 0, needed.cx, bounds.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
};

// A push button: a click by the mouse or Space (the button's own), or Enter while it has the
// focus, which the button asks the dialog handling for.
class ButtonControl final : public Win32Control {
 public:
  ButtonControl(TButton& button, NativeControl& parent) : button_(button) {
    Attach(CreateChild(L"BUTTON", BS_PUSHBUTTON, 0, parent), true);
  }
  void Notified(WORD code) override {
    if (code == BN_CLICKED) button_.Click();
  }

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_GETDLGCODE: {
        const auto* keyboard = reinterpret_cast<const MSG*>(lParam);
        const LRESULT code = CallDefault(message, wParam, lParam);
        if (keyboard && keyboard->message == WM_KEYDOWN && keyboard->wParam == VK_RETURN) {
          return code | DLGC_WANTMESSAGE;
        }
        return code;
      }
      case WM_KEYDOWN:
        // Held down, Enter repeats; it clicks once.
        if (wParam == VK_RETURN) {
          if ((lParam & (1 << 30)) == 0) button_.Click();
          return 0;
        }
        break;
      default:
        break;
    }
    return CallDefault(message, wParam, lParam);
  }

 private:
  TButton& button_;
};

class EditControl final : public Win32Control {
 public:
  EditControl(TEdit& edit, NativeControl& parent) : edit_(edit) {
    Attach(CreateChild(L"EDIT", ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, parent), true);
  }
  // EN_CHANGE comes for SetWindowText too; only the user's changes are the edit's.
  void SetText(const std::string& text) override {
    settingText_ = true;
    Win32Control::SetText(text);
    settingText_ = false;
  }
  void Notified(WORD code) override {
    if (code == EN_CHANGE && !settingText_) edit_.Change();
  }

 private:
  TEdit& edit_;
  bool settingText_ = false;
};

// A status bar in simple mode: one text across its whole width, at the place the form
// gives it rather than where the status bar would put itself.
class CheckBoxControl final : public Win32ControlOf<NativeCheckBox> {
 public:
  CheckBoxControl(TCheckBox& box, NativeControl& parent) : box_(box) {
    Attach(CreateChild(L"BUTTON", BS_AUTOCHECKBOX, 0, parent), true);
  }
  void Notified(WORD code) override {
    if (code == BN_CLICKED) box_.Click();
  }
  void SetChecked(bool checked) override {
    if (Handle()) SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  bool Checked() const override {
    return Handle() && SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

 private:
  TCheckBox& box_;
};

class StatusBarControl final : public Win32Control {
 public:
  explicit StatusBarControl(NativeControl& parent) {
    Attach(
        CreateChild(STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, parent),
        true);
    SendMessageW(Handle(), SB_SIMPLE, TRUE, 0);
  }
  // Its name for assistive technology is the line it shows, told anew at each change, so
  // that a screen reader can read "Desenhando ..." and "Pronto".
  void SetText(const std::string& text) override {
    text_ = text;
    Accessible().SetText(text, {});
    if (Handle()) {
      SendMessageW(Handle(), SB_SETTEXTW, SB_SIMPLEID,
                   reinterpret_cast<LPARAM>(Widen(text).c_str()));
      Accessible().NameChanged(Handle());
    }
  }
  void SetAccessibility(const std::string&, const std::string&) override {}
  std::string Text() const override { return text_; }
  // Screen readers (NVDA, JAWS) say an alert as it comes; a status bar's name change only when
  // asked for the status bar.
  void Announce() override {
    if (Handle()) Accessible().Alert(Handle(), text_);
  }

 private:
  std::string text_;
};

}  // namespace
}  // namespace win32_platform

namespace native {

using namespace win32_platform;

std::unique_ptr<NativeControl> CreateGroupBox(TGroupBox&, NativeControl& parent) {
  return std::make_unique<GroupBoxControl>(parent);
}

std::unique_ptr<NativeControl> CreateLabel(TLabel&, NativeControl& parent) {
  return std::make_unique<LabelControl>(parent);
}

std::unique_ptr<NativeControl> CreateButton(TButton& button, NativeControl& parent) {
  return std::make_unique<ButtonControl>(button, parent);
}

std::unique_ptr<NativeControl> CreateEdit(TEdit& edit, NativeControl& parent) {
  return std::make_unique<EditControl>(edit, parent);
}

std::unique_ptr<NativeCheckBox> CreateCheckBox(TCheckBox& box, NativeControl& parent) {
  return std::make_unique<CheckBoxControl>(box, parent);
}

std::unique_ptr<NativeControl> CreateStatusBar(TStatusBar&, NativeControl& parent) {
  return std::make_unique<StatusBarControl>(parent);
}

}  // namespace native
