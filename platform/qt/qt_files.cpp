// Files, the clipboard and pictures on Qt: the file dialogs, the command line's paths, the
// system clipboard's text, and PNG encoding.

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>

#include "file_dialog.h"
#include "form.h"
#include "qt_control.h"

// Carries file names, clipboard text and pictures between the program and Qt. File names, whether
// from the dialog or the command line, go through PathOf and FileNameOf in the system's encoding,
// while other text is UTF-8. A cancelled dialog gives no value, and a picture that cannot be
// encoded gives an empty string.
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
  // Saving may name a file that does not exist yet; opening must pick one that does.
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters;
  for (const TFileFilter& filter : request.Filters) {
    // Qt takes the patterns from the parentheses: "Text" and "*.txt" become "Text (*.txt)".
    filters << FromUtf8(filter.Description + " (" + filter.Pattern + ")");
  }
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(FromUtf8(request.DefaultExt));
  if (!request.FileName.empty()) dialog.selectFile(FileNameOf(request.FileName));
  // Blocks here in the dialog's own event loop until the user answers.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return PathOf(chosen.front());
}

// Needs the application object to exist. The program's own name, normally the first argument,
// stays in the list.
std::vector<std::filesystem::path> native::CommandLine() {
  std::vector<std::filesystem::path> line;
  for (const QString& argument : QCoreApplication::arguments()) {
    line.push_back(qt_platform::PathOf(argument));
  }
  return line;
}

// Empty when the clipboard holds no text.
std::string native::ClipboardText() {
  return qt_platform::ToUtf8(QGuiApplication::clipboard()->text());
}

void native::SetClipboardText(const std::string& utf8) {
  QGuiApplication::clipboard()->setText(qt_platform::FromUtf8(utf8));
}

std::string native::EncodePng(const std::uint32_t* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  // The image borrows the caller's pixels without copying, so they must outlive the save. Rows are
  // packed, 3 pixels taking 12 bytes, and the top byte of each pixel is ignored.
  const QImage image(reinterpret_cast<const uchar*>(pixels), width, height,
                     static_cast<qsizetype>(width) * 4, QImage::Format_RGB32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  // The length is passed because PNG data contains zero bytes.
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
