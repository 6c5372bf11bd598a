// A workstation whose settings cannot be saved: one warning at start, and
// the later saves of Config.ini skipped without an error each time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/shell/config_solo_lectura.h"
#include "platform/ini_file.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

class ConfigSoloLecturaTest : public testing::ShellTest {
 protected:
  void TearDown() override {
    platform::TIniFile::SkipSavesUnder(QString());
    ShellTest::TearDown();
  }
  QString Carpeta() const { return QString::fromStdString(carpeta_.Ruta("DatosLocales")); }
  QString Config() const { return Carpeta() + "/Config.ini"; }
};

TEST_F(ConfigSoloLecturaTest, AWritableFolderSavesAsUsual) {
  EXPECT_TRUE(ComprobarConfiguracionGuardable(Carpeta(), Config()));
  platform::TIniFile(Config()).WriteString("Conductores", "Indice", "Orden_Empre");
  EXPECT_EQ(platform::TIniFile(Config()).ReadString("Conductores", "Indice", ""), "Orden_Empre");
  EXPECT_TRUE(respuestas_->Mostrados().empty());
}

TEST_F(ConfigSoloLecturaTest, AnUnwritableConfigIsToldOnceAndLaterSavesAreSkipped) {
  // A Config.ini that cannot be written (a folder in its place: permission
  // bits do not stop the tests' root user).
  ASSERT_TRUE(QDir().mkpath(Config()));
  EXPECT_FALSE(ComprobarConfiguracionGuardable(Carpeta(), Config()));
  ASSERT_EQ(respuestas_->Mostrados().size(), 1u);
  EXPECT_TRUE(respuestas_->Mostrados()[0].texto.contains("no se guardará")) << respuestas_->Mostrados()[0].texto.toStdString();
  EXPECT_NE(Registro().find("no se guardará"), std::string::npos);
  // From now on the folder's settings are not written (the stand-in is
  // taken away, so a save that ran would leave a file).
  ASSERT_TRUE(QDir(Config()).removeRecursively());
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(platform::TIniFile(Config()).WriteInteger("Ventana", "Ancho", 800 + i));
  EXPECT_NO_THROW(platform::TIniFile(Carpeta() + "/Otra.ini").WriteInteger("Ventana", "Alto", 600));
  EXPECT_FALSE(QFile::exists(Config()));
  EXPECT_FALSE(QFile::exists(Carpeta() + "/Otra.ini"));
  EXPECT_EQ(respuestas_->Mostrados().size(), 1u);
  // Files elsewhere still save.
  const QString fuera = QString::fromStdString(carpeta_.Ruta("GarventoMU.ini"));
  platform::TIniFile(fuera).WriteInteger("ConexionRed", "Puerto", 12005);
  EXPECT_EQ(platform::TIniFile(fuera).ReadInteger("ConexionRed", "Puerto", 0), 12005);
}

}  // namespace
}  // namespace app::shell
