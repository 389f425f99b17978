#pragma once

#include <string>
#include <vector>

#include "control.h"

// A frame with a caption on its top line, holding other controls.
class TGroupBox final : public TControl {
 public:
  TGroupBox(std::string name, TControl& parent);
  const char* ClassName() const override { return "TGroupBox"; }

  void SetCaption(const std::string& caption);
  std::string Caption() const;

  // Shows `members`, controls in the box, to assistive technology as one group named `name`,
  // in their place; called again, names the group anew.
  void SetAccessibleGroup(const std::vector<TControl*>& members, const std::string& name);
};
