#pragma once

#include <filesystem>
#include <string>
#include <vector>

class TForm;

// One line of a file dialog's list of file types: "Arquivos RLE (*.rle)" and "*.rle".
struct TFileFilter {
  std::string Description{};
  std::string Pattern{};
};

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

// The platform's dialog for choosing a file to open: Execute shows it over the form and
// returns whether the user chose one, which FileName then names.
class TOpenDialog {
 public:
  std::string Title{};
  std::vector<TFileFilter> Filters{};
  std::string DefaultExt{};
  std::filesystem::path FileName{};

  bool Execute(TForm& owner);

 protected:
  bool Run(TFileDialogRequest::Kind purpose, TForm& owner);
};

// The platform's dialog for choosing where to save; it asks before replacing a file.
class TSaveDialog : public TOpenDialog {
 public:
  bool Execute(TForm& owner);
};
