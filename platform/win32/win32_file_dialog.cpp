// The file dialogs on Win32: the common dialog for opening and for saving, over the form.
// Texts are UTF-16 at the API; the path chosen is taken from its UTF-16 form as it is, so
// that a name with any character names the same file.

#include <algorithm>
#include <stdexcept>
#include <string>

#include "file_dialog.h"
#include "form.h"
#include "win32_window.h"
// After windows.h.
#include <commdlg.h>

namespace win32_platform {
namespace {

// Room for the longest path Windows handles (32,767 characters), so that no name the dialog
// accepts is too long for it.
constexpr std::size_t kPathCharacters = 32768;

// "Arquivos RLE (*.rle)\0*.rle\0" for each type, its patterns with ';' between them, the list
// ending with a second NUL.
std::wstring FilterList(const std::vector<TFileFilter>& filters) {
  std::wstring list;
  for (const TFileFilter& filter : filters) {
    list += Widen(FilterLabel(filter));
    list += L'\0';
    std::wstring patterns;
    for (const std::string& pattern : FilterPatterns(filter)) {
      if (!patterns.empty()) patterns += L';';
      patterns += Widen(pattern);
    }
    list += patterns;
    list += L'\0';
  }
  list += L'\0';
  return list;
}

std::wstring DefaultExtension(const std::string& extension) {
  // The dialog wants it without the dot.
  return Widen(!extension.empty() && extension.front() == '.' ? extension.substr(1) : extension);
}

}  // namespace
}  // namespace win32_platform

std::optional<std::filesystem::path> native::ChooseFile(const TFileDialogRequest& request,
                                                        TForm& owner) {
  using namespace win32_platform;
  const bool saving = request.Purpose == TFileDialogRequest::Kind::Save;
  const std::wstring filters = FilterList(request.Filters);
  const std::wstring title = Widen(request.Title);
  const std::wstring extension = DefaultExtension(request.DefaultExt);
  // The buffer holds the name proposed on the way in and the name chosen on the way out.
  std::wstring name(kPathCharacters, L'\0');
  const std::wstring& proposed = request.FileName.native();
  if (proposed.size() < name.size()) name.replace(0, proposed.size(), proposed);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = HandleOf(owner.Native());
  dialog.lpstrFilter = request.Filters.empty() ? nullptr : filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // The program's working folder stays what it was, whatever folder the user went to.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                 (saving ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);

  const BOOL chosen = saving ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) {
    const DWORD error = CommDlgExtendedError();
    // 0: the user cancelled.
    if (error == 0) return std::nullopt;
    if (error == FNERR_BUFFERTOOSMALL) {
      throw std::runtime_error("O nome do arquivo escolhido é longo demais.");
    }
    throw std::runtime_error("O diálogo de arquivos falhou (erro " + std::to_string(error) + ").");
  }
  name.resize(std::min(name.find(L'\0'), name.size()));
  if (name.empty()) return std::nullopt;
  return std::filesystem::path(name);
}
