#pragma once

#include <string>

#include "control.h"

// A line of text at the top left of its place. It grows to the right when its text needs
// more room than its place gives, so no text is ever cut.
class TLabel final : public TControl {
 public:
  TLabel(std::string name, TControl& parent);
  const char* ClassName() const override { return "TLabel"; }

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  // Shows `text`, which is also the label's name for assistive technology; nothing when it
  // shows that already, as a window refreshed at every frame of a run would otherwise tell
  // assistive technology of it again and again.
  void ShowText(const std::string& text);
};
