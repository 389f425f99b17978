// Files, the clipboard, pictures and context menus on Win32: not yet there.

#include "file_dialog.h"
#include "form.h"
#include "native.h"
#include "popup_menu.h"

std::optional<std::filesystem::path> native::ChooseFile(const TFileDialogRequest&, TForm&) {
  return std::nullopt;
}

std::vector<std::filesystem::path> native::CommandLine() {
  return {};
}

std::string native::ClipboardText() {
  return {};
}

void native::SetClipboardText(const std::string&) {}

std::string native::EncodePng(const std::uint32_t*, int, int) {
  return {};
}

int native::ShowPopupMenu(const std::vector<TMenuItem>&, NativeControl&, TPoint) {
  return -1;
}
