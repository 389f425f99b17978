// The file dialogs on Qt: Qt's own dialog for opening and for saving, over the form; and a
// file's path as the system names it, in Qt's strings and back.

#include <QByteArray>
#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include "file_dialog.h"
#include "form.h"
#include "qt_control.h"

std::filesystem::path qt_platform::PathOf(const QString& fileName) {
  const QByteArray bytes = QFile::encodeName(fileName);
  return std::filesystem::path(
      std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString qt_platform::FileNameOf(const std::filesystem::path& path) {
  const std::string& bytes = path.native();
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::optional<std::filesystem::path> native::ChooseFile(const TFileDialogRequest& request,
                                                        TForm& owner) {
  using namespace qt_platform;
  QFileDialog dialog(WidgetOf(owner.Native()), FromUtf8(request.Title));
  const bool saving = request.Purpose == TFileDialogRequest::Kind::Save;
  dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Qt reads a type's patterns from its label.
  QStringList filters;
  for (const TFileFilter& filter : request.Filters) filters << FromUtf8(FilterLabel(filter));
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(FromUtf8(request.DefaultExt));
  if (!request.FileName.empty()) dialog.selectFile(FileNameOf(request.FileName));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return PathOf(chosen.front());
}
