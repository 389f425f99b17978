#include "check_box.h"

#include "application.h"
#include "native.h"

TCheckBox::TCheckBox(std::string name, TControl& parent) : TControl(std::move(name), &parent) {
  AttachNative(native::CreateCheckBox(*this, ParentNative()));
}

NativeCheckBox& TCheckBox::Box() const {
  return static_cast<NativeCheckBox&>(Native());
}

void TCheckBox::SetCaption(const std::string& caption) {
  Native().SetText(caption);
}

std::string TCheckBox::Caption() const {
  return Native().Text();
}

void TCheckBox::SetChecked(bool checked) {
  Box().SetChecked(checked);
}

bool TCheckBox::Checked() const {
  return Box().Checked();
}

void TCheckBox::Click() {
  if (!Enabled()) return;
  Application->RunHandler([this] {
    if (OnClick) OnClick();
  });
}
