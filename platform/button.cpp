#include "button.h"

#include "application.h"
#include "native.h"

TButton::TButton(std::string name, TControl& parent) : TControl(std::move(name), &parent) {
  AttachNative(native::CreateButton(*this, ParentNative()));
}

void TButton::SetCaption(const std::string& caption) {
  Native().SetText(caption);
}

std::string TButton::Caption() const {
  return Native().Text();
}

void TButton::Click() {
  if (!Enabled()) return;
  Application->RunHandler([this] {
    if (OnClick) OnClick();
  });
}
