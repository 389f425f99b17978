#include "file_dialog.h"

#include <algorithm>

#include "application.h"
#include "native.h"

std::string FilterLabel(const TFileFilter& filter) {
  return filter.Description + " (" + filter.Pattern + ")";
}

std::vector<std::string> FilterPatterns(const TFileFilter& filter) {
  std::vector<std::string> patterns;
  std::size_t start = 0;
  while ((start = filter.Pattern.find_first_not_of(' ', start)) != std::string::npos) {
    const std::size_t end = std::min(filter.Pattern.find(' ', start), filter.Pattern.size());
    patterns.push_back(filter.Pattern.substr(start, end - start));
    start = end;
  }
  return patterns;
}

bool TOpenDialog::Execute(TForm& owner) {
  const std::optional<std::filesystem::path> chosen = Application->OnFileDialog
                                                          ? Application->OnFileDialog(Request)
                                                          : native::ChooseFile(Request, owner);
  if (!chosen || chosen->empty()) return false;
  Request.FileName = *chosen;
  return true;
}
