#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TForm;

// One line of a file dialog's list of file types: "Arquivos RLE" and "*.rle"; several
// patterns are written with blanks between them, "*.rle *.txt".
struct TFileFilter {
  std::string Description{};
  std::string Pattern{};
};

// The line as a dialog shows it: "Arquivos RLE (*.rle)".
std::string FilterLabel(const TFileFilter& filter);
// Its patterns one by one: "*.rle", "*.txt".
std::vector<std::string> FilterPatterns(const TFileFilter& filter);

// What a file dialog asks: its title, the file types it offers (the first is chosen at
// first), the extension added to a name typed without one, and the file proposed.
struct TFileDialogRequest {
  enum class Kind { Open, Save };
  Kind Purpose = Kind::Open;
  std::string Title{};
  std::vector<TFileFilter> Filters{};
  std::string DefaultExt{};
  std::filesystem::path FileName{};
};

// The platform's dialog for choosing a file to open: Execute shows it over the form, as the
// request says, and returns whether the user chose one, which the request's FileName then
// names.
class TOpenDialog {
 public:
  TFileDialogRequest Request{.Purpose = TFileDialogRequest::Kind::Open};

  bool Execute(TForm& owner);
  const std::filesystem::path& FileName() const { return Request.FileName; }
};

// The platform's dialog for choosing where to save; it asks before replacing a file.
class TSaveDialog : public TOpenDialog {
 public:
  TSaveDialog() { Request.Purpose = TFileDialogRequest::Kind::Save; }
};
