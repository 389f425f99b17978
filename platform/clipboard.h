#pragma once

#include <string>

// The system's clipboard, as text.
class TClipboard {
 public:
  // The text on the clipboard, in UTF-8; empty when it holds none.
  std::string AsText() const;
  // Puts the text on the clipboard, in place of whatever it held.
  void SetAsText(const std::string& utf8);
};

TClipboard* Clipboard();
