#pragma once

#include <string>

#include "control.h"

// The line at the bottom of the window. As a simple panel it shows one text across its whole
// width; this program has no other panels. Each new text is announced to assistive
// technology, as a notification, so that a screen reader says it without being asked.
class TStatusBar final : public TControl {
 public:
  TStatusBar(std::string name, TControl& parent);
  const char* ClassName() const override { return "TStatusBar"; }

  void SetSimplePanel(bool simple) { simplePanel_ = simple; }
  bool SimplePanel() const { return simplePanel_; }
  void SetSimpleText(const std::string& text);
  std::string SimpleText() const;

 private:
  bool simplePanel_ = false;
};
