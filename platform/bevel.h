#pragma once

#include "control.h"

// A lowered box: a shadow line along the top and left edges, a highlight along the bottom
// and right ones. It takes no input: what lies over it gets the mouse.
class TBevel final : public TControl {
 public:
  TBevel(std::string name, TControl& parent);
  const char* ClassName() const override { return "TBevel"; }
};
