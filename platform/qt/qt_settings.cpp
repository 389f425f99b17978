// The settings on Qt: QSettings' native store for the user, which on Linux is the file
// "Tessivo 2D/tessivo2d.conf" in the user's configuration folder (~/.config).

#include <QSettings>
#include <QString>
#include <QVariant>

#include "settings.h"

namespace native_settings {
namespace {

const QString kOrganisation = QStringLiteral("Tessivo 2D");
const QString kApplication = QStringLiteral("tessivo2d");

}  // namespace

std::optional<std::string> Read(const std::string& key) {
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation,
                           kApplication);
  const QVariant value = settings.value(QString::fromStdString(key));
  // A file edited by hand can hold more than text: "a, b" reads as a list.
  if (value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString().toStdString();
}

bool Write(const std::string& key, const std::string& value) {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
  settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
  settings.sync();
  return settings.status() == QSettings::NoError;
}

bool Remove(const std::string& key) {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
  settings.remove(QString::fromStdString(key));
  settings.sync();
  return settings.status() == QSettings::NoError;
}

void KeepApartForTests(const std::filesystem::path& folder) {
  const QString path = QString::fromStdU16String(folder.u16string());
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

}  // namespace native_settings
