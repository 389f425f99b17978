// The settings on Qt: QSettings' native store for "Tessivo 2D" / "tessivo2d", which the tests
// keep in a folder of their own, never the user's configuration folder; and a file edited by
// hand, whatever it holds, gives the fallbacks.

#include <gtest/gtest.h>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <string>

#include "settings.h"

namespace {

constexpr const char* kKey = "teste.valor";

QString StoreFile() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tessivo 2D", "tessivo2d")
      .fileName();
}

TEST(QtSettings, TheStoreIsTheProgramsFileInTheTestsOwnFolder) {
  TSettings settings;
  ASSERT_TRUE(settings.Write(kKey, "escrito"));
  const QString file = StoreFile();
  EXPECT_TRUE(file.endsWith("/Tessivo 2D/tessivo2d.conf")) << file.toStdString();
  const QString users = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  EXPECT_FALSE(file.startsWith(users + "/")) << file.toStdString();
  QFile stored(file);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_TRUE(stored.readAll().contains("teste.valor=escrito"));
  EXPECT_TRUE(settings.Remove(kKey));
}

// What a hand-edited file can hold: a list, another type, bytes that are no UTF-8, a line too
// long, a broken line.
TEST(QtSettings, AFileEditedByHandGivesTheFallbacks) {
  TSettings settings;
  ASSERT_TRUE(settings.Write("teste.bom", "5"));
  const QString file = StoreFile();
  {
    QFile edited(file);
    ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray text =
        "[General]\n"
        "teste.lista=1, 2\n"
        "teste.tipo=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
        "teste.bytes=\xFF\xFE"
        "5\n"
        "teste.longo=" +
        QByteArray(5000, '1') +
        "\n"
        "teste.quebrada\n"
        "teste.bom=6\n";
    ASSERT_EQ(edited.write(text), text.size());
  }
  for (const char* key :
       {"teste.lista", "teste.tipo", "teste.bytes", "teste.longo", "teste.quebrada"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(settings.ReadInt(key, 0, 1000000, -1), -1);
    EXPECT_TRUE(settings.ReadBool(key, true));
  }
  EXPECT_EQ(settings.Read("teste.lista"), std::nullopt);
  EXPECT_EQ(settings.Read("teste.longo"), std::nullopt);
  // The good line still reads, and the store can still be written.
  EXPECT_EQ(settings.ReadInt("teste.bom", 0, 10, -1), 6);
  EXPECT_TRUE(settings.Write("teste.bom", "7"));
  EXPECT_EQ(settings.ReadInt("teste.bom", 0, 10, -1), 7);
  QFile::remove(file);
}

}  // namespace
