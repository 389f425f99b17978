#pragma once

#include <string>

#include "control.h"

// A frame with a caption on its top line, holding other controls.
class TGroupBox final : public TControl {
 public:
  TGroupBox(std::string name, TControl& parent);
  const char* ClassName() const override { return "TGroupBox"; }

  void SetCaption(const std::string& caption);
  std::string Caption() const;
};
