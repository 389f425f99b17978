#pragma once

#include <functional>
#include <string>

#include "control.h"

// A one-line text field.
class TEdit final : public TControl {
 public:
  TEdit(std::string name, TControl& parent);
  const char* ClassName() const override { return "TEdit"; }

  // The text as UTF-8.
  void SetText(const std::string& text);
  std::string Text() const;

  // The user changed the text (typed, pasted, cut, undid): runs OnChange as an event handler.
  // Text set by SetText does not.
  void Change();

  std::function<void()> OnChange;
};
