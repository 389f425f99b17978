#include "clipboard.h"

#include "native.h"

std::string TClipboard::AsText() const {
  return native::ClipboardText();
}

void TClipboard::SetAsText(const std::string& utf8) {
  native::SetClipboardText(utf8);
}

TClipboard* Clipboard() {
  // The clipboard is the system's; this object only reaches it.
  static TClipboard clipboard;
  return &clipboard;
}
