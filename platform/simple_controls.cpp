// The controls that only show what they are given: each makes its native control and hands
// its text to it.

#include "application.h"
#include "bevel.h"
#include "edit.h"
#include "group_box.h"
#include "label.h"
#include "native.h"
#include "status_bar.h"

TBevel::TBevel(std::string name, TControl& parent) : TControl(std::move(name), &parent) {
  AttachNative(native::CreateBevel(*this, ParentNative()));
}

TGroupBox::TGroupBox(std::string name, TControl& parent) : TControl(std::move(name), &parent) {
  AttachNative(native::CreateGroupBox(*this, ParentNative()));
}

void TGroupBox::SetCaption(const std::string& caption) {
  Native().SetText(caption);
}

std::string TGroupBox::Caption() const {
  return Native().Text();
}

void TGroupBox::SetAccessibleGroup(const std::vector<TControl*>& members, const std::string& name) {
  std::vector<NativeControl*> natives;
  natives.reserve(members.size());
  for (TControl* member : members) natives.push_back(&member->Native());
  Native().SetAccessibleGroup(natives, name);
}

TLabel::TLabel(std::string name, TControl& parent) : TControl(std::move(name), &parent) {
  AttachNative(native::CreateLabel(*this, ParentNative()));
}

void TLabel::SetCaption(const std::string& caption) {
  Native().SetText(caption);
}

std::string TLabel::Caption() const {
  return Native().Text();
}

void TLabel::ShowText(const std::string& text) {
  if (Caption() == text) return;
  SetCaption(text);
  SetAccessibility(text, "");
}

TEdit::TEdit(std::string name, TControl& parent) : TControl(std::move(name), &parent) {
  AttachNative(native::CreateEdit(*this, ParentNative()));
}

void TEdit::SetText(const std::string& text) {
  Native().SetText(text);
}

std::string TEdit::Text() const {
  return Native().Text();
}

void TEdit::Change() {
  // Most fields have no handler: a keystroke there needs no handler run.
  if (OnChange) Application->RunHandler(OnChange);
}

TStatusBar::TStatusBar(std::string name, TControl& parent) : TControl(std::move(name), &parent) {
  AttachNative(native::CreateStatusBar(*this, ParentNative()));
}

// A screen reader says the line's new text as it comes, once: "Desenhando ...", "Pronto".
void TStatusBar::SetSimpleText(const std::string& text) {
  const bool changed = text != SimpleText();
  Native().SetText(text);
  if (changed) Native().Announce();
}

std::string TStatusBar::SimpleText() const {
  return Native().Text();
}
