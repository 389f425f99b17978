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
};
