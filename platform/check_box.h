#pragma once

#include <functional>
#include <string>

#include "control.h"

class NativeCheckBox;

// A box the user ticks or clears, with its caption beside it. A click, by the mouse or by
// Space while it has the focus, changes it and runs OnClick.
class TCheckBox final : public TControl {
 public:
  TCheckBox(std::string name, TControl& parent);
  const char* ClassName() const override { return "TCheckBox"; }

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetChecked(bool checked);
  bool Checked() const;

  // The user changed it: runs OnClick as an event handler.
  void Click();

  std::function<void()> OnClick;

 private:
  NativeCheckBox& Box() const;
};
