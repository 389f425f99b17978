#include "file_dialog.h"

#include "application.h"
#include "native.h"

bool TOpenDialog::Execute(TForm& owner) {
  return Run(TFileDialogRequest::Kind::Open, owner);
}

bool TSaveDialog::Execute(TForm& owner) {
  return Run(TFileDialogRequest::Kind::Save, owner);
}

bool TOpenDialog::Run(TFileDialogRequest::Kind purpose, TForm& owner) {
  const TFileDialogRequest request{.Purpose = purpose,
                                   .Title = Title,
                                   .Filters = Filters,
                                   .DefaultExt = DefaultExt,
                                   .FileName = FileName};
  const std::optional<std::filesystem::path> chosen = Application->OnFileDialog
                                                          ? Application->OnFileDialog(request)
                                                          : native::ChooseFile(request, owner);
  if (!chosen || chosen->empty()) return false;
  FileName = *chosen;
  return true;
}
