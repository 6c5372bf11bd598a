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
#include "schema/estructura/hallazgos.h"
#include "schema/estructura/rutinas.h"
#include "tests/schema/estructura/diferencias_aceptadas.h"
#include "tests/schema/estructura/estructura_fixture.h"
#include "tests/schema/estructura/filas.h"

namespace schema::testing {
namespace {

// Ages tables of a server folder and checks what mant_bd does to them with --admin, against the
// fleet's profile run without it. Two tests only compare the profile's routines and scan lists,
// the second also scanning a fresh folder. The others make a table old, either by restructuring
// and restamping it or by replacing it through TablaEnVersion, then upgrade and read back exit
// status, output and files. Where a failure is expected, the Contenido snapshot has to come after
// the ageing and before the upgrade, since it is the state the folder must return to.
class PerfilAdministracionTest : public EstructuraTest {
 protected:
  // Names are compared exactly, case included, so a check that a field is absent means something
  // only with the schema's own spelling.
  bool Tiene(const std::string& carpeta, const std::string& tabla, const std::string& campo) {
    const auto campos = Campos(carpeta, tabla);
    return std::any_of(campos.begin(), campos.end(), [&](const TCampoLeido& c) { return c.nombre == campo; });
  }
};

TEST_F(PerfilAdministracionTest, TheProfileRunsTheAdministrationCatalogueWithTheInstallationTablesOwnSteps) {
  const estructura::TPerfilEstructura& perfil = estructura::PerfilAdministracion();
  // Addresses are compared: the profile must point at the shared catalogue itself, and an equal
  // copy would not do.
  EXPECT_EQ(perfil.catalogo, &AdminCatalogue());
  EXPECT_TRUE(perfil.renombrar_histo_epi);
  EXPECT_TRUE(perfil.borrar_equipos);
  // Fatal on null because the routines of the two installation tables are dereferenced further
  // down.
  for (const char* tabla : {"BdRedConfig", "BdRedUsuarios", "Matriculas", "GastoTarea"}) {
    ASSERT_NE(perfil.rutina(tabla), nullptr) << tabla;
  }
  EXPECT_EQ(perfil.rutina("Matriculas"), estructura::RutinaPrincipal("Matriculas"));
  EXPECT_EQ(estructura::RutinaPrincipal("BdRedConfig"), nullptr) << "only this program upgrades it";
  // The lower-case name shows that the lookup ignores case. The last step's version, 7 here, is
  // the one the upgrade test expects to find stamped on the table.
  EXPECT_EQ(perfil.rutina("bdredconfig")->pasos.back().version, 7);
  EXPECT_EQ(perfil.rutina("BdRedUsuarios")->pasos.back().version, 3);
}

TEST_F(PerfilAdministracionTest, InstallationTablesReachTheirTargetsFromEveryOlderVersion) {
  // Made once and copied for each case, so no case sees the changes of the one before.
  const std::string plantilla = CrearServidor();
  struct Caso {
    const char* nombre;
    const char* tabla;
    const char* cambios;
    int desde;
  };
  // "config 0" lacks two fields the upgrade must bring back, and "config 6" carries two it must
  // drop. "config 5" and "usuarios 1" change nothing but the stamp.
  const Caso casos[] = {
      {"config 0", "BdRedConfig", "--drop NumModifi --drop Fecha_Parametros --user-version 0 --yes", 0},
      {"config 5", "BdRedConfig", "--user-version 5", 5},
      {"config 6", "BdRedConfig", "--add Puerto_Admin:integer --add Puerto_User:integer --user-version 6", 6},
      {"usuarios 1", "BdRedUsuarios", "--user-version 1", 1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    const std::string datos = dir_.Path("caso");
    // The copy does not overwrite, so files left by the previous case would make it throw. On the
    // first pass there is nothing to remove, which is no error.
    std::filesystem::remove_all(datos);
    std::filesystem::copy(plantilla, datos, std::filesystem::copy_options::recursive);
    Reestructurar(datos, caso.tabla, caso.cambios);
    const TRun estado = MantBd("status " + datos + " --admin");
    // The trailing space ends the number: "BdRedConfig 5 " cannot match a version 50.
    EXPECT_NE(estado.output.find(std::string(caso.tabla) + " " + std::to_string(caso.desde) + " "),
              std::string::npos)
        << estado.output;
    // Only the aged table may be behind; the rest of the copied folder is already at its targets.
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
  // Only the stamp changes. The same layout stamped 1 upgrades in the test above, so what fails
  // here is claiming version 2 without what that version should already hold.
  Reestructurar(datos, "BdRedUsuarios", "--user-version 2");
  // Written before the snapshot, so that both Contenido calls look at a folder with this extra
  // file in it.
  Escribir(datos + "/x.bck", "archivo");
  const auto antes = Contenido(datos);
  const TRun run = MantBd("upgrade " + datos + " --admin");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("failed BdRedUsuarios"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Ha habido un error, pongase en contacto con su proveedor"), std::string::npos);
  EXPECT_EQ(Contenido(datos), antes);
  EXPECT_FALSE(std::filesystem::exists(estructura::RutaCopiaSeguridad(datos)));
}

// The index names of a table, in order.
std::vector<std::string> NombresIndicesAdmin(const std::vector<std::string>& indices) {
  std::vector<std::string> nombres;
  // An entry "A(B)" gives "A". Without a parenthesis find returns npos and substr keeps the whole
  // text.
  for (const std::string& i : indices) nombres.push_back(i.substr(0, i.find('(')));
  return nombres;
}

TEST_F(PerfilAdministracionTest, TheScanLooksForTheFleetFieldsButCodUnidadOfTheControlsTables) {
  std::size_t flota = 0, admin = 0;
  for (const auto& t : estructura::TablasExploradas()) flota += t.campos.size();
  for (const auto& t : estructura::TablasExploradasAdministracion()) admin += t.campos.size();
  // The difference, 51 - 49 = 2, is the COD_UNIDAD of DatosControles and that of CaducaControles.
  EXPECT_EQ(flota, 51u);
  EXPECT_EQ(admin, 49u);
  EXPECT_EQ(estructura::PerfilAdministracion().exploradas, &estructura::TablasExploradasAdministracion());
  EXPECT_EQ(estructura::PerfilPrincipal().exploradas, nullptr);

  const std::string datos = CrearServidor();
  estructura::THallazgos fleet, propio;
  // Both scans read the same folder, so a field found by the first and not by the second was left
  // out of the list, not missing from the table.
  estructura::ComprobarCamposExistentes(datos, "", fleet);
  estructura::ComprobarCamposExistentes(datos, "", estructura::TablasExploradasAdministracion(), propio);
  EXPECT_TRUE(fleet.Valor("DatosControles.COD_UNIDAD"));
  EXPECT_TRUE(fleet.Valor("CaducaControles.COD_UNIDAD"));
  EXPECT_FALSE(propio.Valor("DatosControles.COD_UNIDAD"));
  EXPECT_FALSE(propio.Valor("CaducaControles.COD_UNIDAD"));
  // The other fields of DatosControles are still looked for.
  EXPECT_EQ(propio.Valor("DatosControles.S_EMPRESA"), fleet.Valor("DatosControles.S_EMPRESA"));
  EXPECT_EQ(propio.Valor("Ruedas.TOTAL"), fleet.Valor("Ruedas.TOTAL"));
}

TEST_F(PerfilAdministracionTest, RevisedRoutinesBringTheirTablesToTheFleetsLayout) {
  const std::string datos = CrearServidor();
  struct CasoRevisado {
    const char* tabla;
    int desde;
  };
  // Averias at 30 still has Orden_Grupo of its step below 21: the stamp of
  // 32 drops it, so the indexes below 35 go in without a conflict.
  const CasoRevisado casos[] = {{"Averias", 30},         {"ProxMantto", 3}, {"QMantto", 6},
                                {"DatosControles", 2},   {"CaducaControles", 2}, {"CaducaEpi", 9}};
  for (const CasoRevisado& c : casos) {
    // All six tables are aged in one folder, so a single upgrade has to take them through
    // together.
    TablaEnVersion(datos, c.tabla, c.desde);
    // Different addresses mean the profile has its own routine for the table, unlike Matriculas,
    // which shares the fleet's.
    EXPECT_NE(estructura::PerfilAdministracion().rutina(c.tabla), estructura::RutinaPrincipal(c.tabla)) << c.tabla;
  }
  const TRun run = MantBd("upgrade " + datos + " --admin");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const CasoRevisado& c : casos) {
    SCOPED_TRACE(c.tabla);
    const TCatalogueEntry* e = nullptr;
    for (const TCatalogueEntry& x : AdminCatalogue()) {
      if (x.TableName() == c.tabla) e = &x;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Version(datos, c.tabla), e->target_version);
    EXPECT_TRUE(Verificada(datos, c.tabla));
    // Equality works both ways: an unlisted difference fails, and so does a listed one that no
    // longer appears.
    EXPECT_EQ(Diferencias(DisposicionLeida(datos, c.tabla), DisposicionFresca(*FindTable(TDatabaseKind::Main, c.tabla))),
              DiferenciasAceptadasDe(c.tabla));
  }
  EXPECT_EQ(NombresIndicesAdmin(Indices(datos, "ProxMantto")),
            (std::vector<std::string>{"Orden_Codigo", "Orden_Tarea", "Orden_Km", "Orden_Fecha", "Orden_Horas"}));
  EXPECT_TRUE(Tiene(datos, "DatosControles", "COD_UNIDAD"));
}

TEST_F(PerfilAdministracionTest, RevisedStepsThatMeetWhatTheyAddFailAndTheFolderIsPutBack) {
  struct CasoFallo {
    const char* tabla;
    int desde;
    const char* cambios;
    const char* error;
  };
  // The first two cases add beforehand the field the step adds. Averias upgrades from 30 in the
  // test above because the step to 32 still runs; starting at 32 skips it, and the index stays to
  // clash.
  const CasoFallo casos[] = {
      {"DatosControles", 2, "--add COD_UNIDAD:string:10", "Duplicate field name 'COD_UNIDAD'"},
      {"CaducaControles", 2, "--add COD_UNIDAD:string:10", "Duplicate field name 'COD_UNIDAD'"},
      // Stamped 32 by the fleet: Orden_Grupo of its step below 21 is still there.
      {"Averias", 32, "", "Duplicate index name 'Orden_Grupo'"},
  };
  const std::string plantilla = CrearServidor();
  for (const CasoFallo& c : casos) {
    SCOPED_TRACE(c.tabla);
    const std::string datos = dir_.Path("caso");
    std::filesystem::remove_all(datos);
    std::filesystem::copy(plantilla, datos, std::filesystem::copy_options::recursive);
    TablaEnVersion(datos, c.tabla, c.desde);
    // Averias has no changes to make: the layout of its version already holds the conflict.
    if (*c.cambios != '\0') Reestructurar(datos, c.tabla, c.cambios);
    const auto antes = Contenido(datos);
    const TRun run = MantBd("upgrade " + datos + " --admin");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(std::string("failed ") + c.tabla), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
    EXPECT_EQ(Contenido(datos), antes);
    // The fleet's routine goes through the same table.
    EXPECT_EQ(MantBd("upgrade " + datos).status, 0);
  }
}

}  // namespace
}  // namespace schema::testing
