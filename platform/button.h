#pragma once

#include <functional>
#include <string>

#include "control.h"

// A push button. A click, by the mouse or by Space or Enter while it has the focus, runs
// OnClick; a disabled button hears of none.
class TButton : public TControl {
 public:
  TButton(std::string name, TControl& parent);
  const char* ClassName() const override { return "TButton"; }

  void SetCaption(const std::string& caption);
  std::string Caption() const;

  // The user clicked the button: runs OnClick as an event handler.
  void Click();

  std::function<void()> OnClick;
};

// A button that could carry a picture beside its caption; this program's has none.
class TBitBtn final : public TButton {
 public:
  using TButton::TButton;
  const char* ClassName() const override { return "TBitBtn"; }
};
