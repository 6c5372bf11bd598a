// The administration program's upgrade of the server's data folder through
// mant_bd --admin: the installation tables BdRedConfig and BdRedUsuarios
// brought from their older versions, a failing one putting the folder back
// byte for byte, and the fleet's profile leaving them alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/sql/datasets/fields.h"
#include "schema/estructura/copia_carpeta.h"
#include "schema/estructura/perfil_administracion.h"
#include "schema/estructura/rutinas.h"
#include "tests/schema/estructura/estructura_fixture.h"

namespace schema::testing {
namespace {

class PerfilAdministracionTest : public EstructuraTest {
 protected:
  bool Tiene(const std::string& carpeta, const std::string& tabla, const std::string& campo) {
    const auto campos = Campos(carpeta, tabla);
    return std::any_of(campos.begin(), campos.end(), [&](const TCampoLeido& c) { return c.nombre == campo; });
  }
};

TEST_F(PerfilAdministracionTest, TheProfileRunsTheAdministrationCatalogueWithTheInstallationTablesOwnSteps) {
  const estructura::TPerfilEstructura& perfil = estructura::PerfilAdministracion();
  EXPECT_EQ(perfil.catalogo, &AdminCatalogue());
  EXPECT_TRUE(perfil.renombrar_histo_epi);
  EXPECT_TRUE(perfil.borrar_equipos);
  for (const char* tabla : {"BdRedConfig", "BdRedUsuarios", "Matriculas", "GastoTarea"}) {
    ASSERT_NE(perfil.rutina(tabla), nullptr) << tabla;
  }
  EXPECT_EQ(perfil.rutina("Matriculas"), estructura::RutinaPrincipal("Matriculas"));
  EXPECT_EQ(estructura::RutinaPrincipal("BdRedConfig"), nullptr) << "only this program upgrades it";
  EXPECT_EQ(perfil.rutina("bdredconfig")->pasos.back().version, 7);
  EXPECT_EQ(perfil.rutina("BdRedUsuarios")->pasos.back().version, 3);
}

TEST_F(PerfilAdministracionTest, InstallationTablesReachTheirTargetsFromEveryOlderVersion) {
  const std::string plantilla = CrearServidor();
  struct Caso {
    const char* nombre;
    const char* tabla;
    const char* cambios;
    int desde;
  };
  const Caso casos[] = {
      {"config 0", "BdRedConfig", "--drop NumModifi --drop Fecha_Parametros --user-version 0 --yes", 0},
      {"config 5", "BdRedConfig", "--user-version 5", 5},
      {"config 6", "BdRedConfig", "--add Puerto_Admin:integer --add Puerto_User:integer --user-version 6", 6},
      {"usuarios 1", "BdRedUsuarios", "--user-version 1", 1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const std::string datos = dir_.Path("caso");
    std::filesystem::remove_all(datos);
    std::filesystem::copy(plantilla, datos, std::filesystem::copy_options::recursive);
    Reestructurar(datos, caso.tabla, caso.cambios);
    const TRun estado = MantBd("status " + datos + " --admin");
    EXPECT_NE(estado.output.find(std::string(caso.tabla) + " " + std::to_string(caso.desde) + " "),
              std::string::npos)
        << estado.output;
    EXPECT_NE(estado.output.find("outdated 1"), std::string::npos) << estado.output;
    // The fleet's profile does not list the installation tables.
    EXPECT_EQ(MantBd("status " + datos).output.find(caso.tabla), std::string::npos);

    const TRun run = MantBd("upgrade " + datos + " --admin");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(std::string(caso.tabla) + " " + std::to_string(caso.desde)), std::string::npos)
        << run.output;
    if (std::string(caso.tabla) == "BdRedConfig") {
      EXPECT_EQ(Version(datos, "BdRedConfig"), 7);
      EXPECT_TRUE(Tiene(datos, "BdRedConfig", "NumModifi"));
      EXPECT_TRUE(Tiene(datos, "BdRedConfig", "Fecha_Parametros"));
      EXPECT_FALSE(Tiene(datos, "BdRedConfig", "Puerto_Admin"));
      EXPECT_FALSE(Tiene(datos, "BdRedConfig", "Puerto_User"));
    } else {
      EXPECT_EQ(Version(datos, "BdRedUsuarios"), 3);
      EXPECT_FALSE(Tiene(datos, "BdRedUsuarios", "fActivo"));
    }
    EXPECT_TRUE(Verificada(datos, caso.tabla));
  }
}

TEST_F(PerfilAdministracionTest, UsersAtTwoWithoutTheirFieldFailAndTheFolderIsPutBack) {
  const std::string datos = CrearServidor();
  Reestructurar(datos, "BdRedUsuarios", "--user-version 2");
  Escribir(datos + "/x.bck", "archivo");
  const auto antes = Contenido(datos);
  const TRun run = MantBd("upgrade " + datos + " --admin");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("failed BdRedUsuarios"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Ha habido un error, pongase en contacto con su proveedor"), std::string::npos);
  EXPECT_EQ(Contenido(datos), antes);
  EXPECT_FALSE(std::filesystem::exists(estructura::RutaCopiaSeguridad(datos)));
}

}  // namespace
}  // namespace schema::testing
