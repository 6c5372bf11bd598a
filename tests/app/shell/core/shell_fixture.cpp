/*
 * Prepares template installations and gives each test its own copy to work on. SetUp copies the
 * tree first, then points the program's folders, clock and error log at that copy. Filas and
 * Registro read results back from the same folder, which lasts until the fixture object is
 * destroyed, after TearDown.
 */
#include "tests/app/shell/core/shell_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/sql/datasets/db_values.h"
#include "engine/sql/datasets/engine_session.h"
#include "engine/sql/datasets/engine_table.h"
#include "schema/crear_base_datos.h"
#include "schema/filas_iniciales.h"
#include "schema/sample_data.h"
#include "tests/support/carpeta_compartida.h"
#include "tests/support/carpeta_prueba.h"

namespace app::shell::testing {
namespace fs = std::filesystem;

TCarpetaTemporal::TCarpetaTemporal(const char* prefijo) : ruta_(garvento::testing::NuevaCarpetaPrueba(prefijo)) {}

TCarpetaTemporal::~TCarpetaTemporal() {
  std::error_code ignorado;
  // The error_code overload keeps a failed delete from throwing out of the destructor, which would
  // end the whole test program.
  if (!ruta_.empty()) fs::remove_all(ruta_, ignorado);
}

namespace {

void CrearPlantilla(const std::string& carpeta, bool con_muestra) {
  fs::create_directories(carpeta + "/Datos");
  fs::create_directories(carpeta + "/DatosLocales");
  engine::TEngineSession sesion;
  sesion.SetSessionName(con_muestra ? "PlantillaMuestra" : "PlantillaVacia");
  schema::CrearBaseDatos(sesion, carpeta + "/Datos", schema::TDatabaseKind::Main);
  schema::CrearBaseDatos(sesion, carpeta + "/DatosLocales", schema::TDatabaseKind::Local);
  // The fixed test day, not the system date, dates both sets of rows, so they agree with the clock
  // SetUp sets: 15 June 2026 gives a current_year of 2026.
  const QDate hoy = DiaPrueba();
  const engine::TEngineDate dia =
      engine::DateTimeToEngineDate(engine::EncodeDateTime(hoy.year(), hoy.month(), hoy.day()));
  schema::TFirstRunOptions filas;
  filas.current_year = hoy.year();
  filas.oldest_year = con_muestra ? schema::SampleOldestYear(dia) : 0;
  filas.users = {{"Admin", schema::TRolUsuario::Admin},
                 {"UsrAplicacion", schema::TRolUsuario::App},
                 {"consulta", schema::TRolUsuario::ReadOnly}};
  schema::EscribirFilasIniciales(sesion.EngineSession(), carpeta + "/Datos", filas);
  if (con_muestra) {
    schema::TSampleOptions muestra;
    muestra.today = dia;
    schema::EscribirDatosPrueba(sesion.EngineSession(), carpeta + "/Datos", muestra);
  }
  // Closed before the builder returns, so the tree is not copied while this session still has it
  // open.
  sesion.Close();
}

}  // namespace

void CopiarInstalacion(const std::string& carpeta, bool con_muestra) {
  // Both statics are initialised on the first call whichever template it asks for; later calls
  // only copy. If a builder throws, its static stays unset and the next call tries again.
  static const std::string vacia =
      garvento::testing::CarpetaCompartida("shell-vacia", [](const std::string& obra) { CrearPlantilla(obra, false); });
  static const std::string muestra =
      garvento::testing::CarpetaCompartida("shell-muestra", [](const std::string& obra) { CrearPlantilla(obra, true); });
  const std::string& origen = con_muestra ? muestra : vacia;
  garvento::testing::CopiarArbol(origen, carpeta, /*sobrescribir=*/true);
}

void ShellTest::SetUp() {
  // A fatal failure here leaves programa_ null and gtest skips the test body; TearDown still runs,
  // and its resets accept null pointers.
  ASSERT_FALSE(carpeta_.Ruta().empty());
  CopiarInstalacion(carpeta_.Ruta());
  programa_ = std::make_unique<TPrograma>();
  TPrograma& p = *programa_;
  p.Estado.CarpetaPrograma = QString::fromStdString(carpeta_.Ruta());
  p.Estado.Reloj.Fijar(DiaPrueba());
  p.Claves.Tablas = std::string(schema::kDefaultTablePassword);
  p.Bases.UsarCarpetaPrincipal(carpeta_.Ruta("Datos"));
  p.Bases.UsarCarpetaLocal(carpeta_.Ruta("DatosLocales"));
  // Reads Claves.Tablas, so it must come after the assignment above.
  p.Bases.RegistrarPassword(p.Claves.Tablas);
  p.Credenciales.Usuario = "Admin";
  common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_.Ruta("Errores.txt")));
  respuestas_ = std::make_unique<common::TRespuestasSimuladas>();
}

void ShellTest::TearDown() {
  // The program goes first, while the simulated answers still exist for anything its destruction
  // may ask.
  programa_.reset();
  respuestas_.reset();
  // The log path is cleared before carpeta_ is destroyed, so later errors don't point into a
  // deleted folder.
  common::tExcepcion::EstablecerRutaRegistro(QString());
}

long long ShellTest::Filas(const std::string& tabla) {
  engine::TEngineSession sesion;
  sesion.SetSessionName("Recuento");
  sesion.AddPassword(std::string(schema::kDefaultTablePassword));
  engine::TEngineTable t;
  // Must be the same name as the session above, which holds the password needed by Open.
  t.SetSessionName("Recuento");
  t.SetDatabaseName(carpeta_.Ruta("Datos"));
  t.SetTableName(tabla);
  t.Open();
  const long long n = t.RecordCount();
  t.Close();
  return n;
}

std::string ShellTest::Registro() const {
  std::ifstream entrada(carpeta_.Ruta("Errores.txt"));
  std::stringstream texto;
  // A log that was never created yields an empty string, just as an empty one does.
  texto << entrada.rdbuf();
  return texto.str();
}

}  // namespace app::shell::testing
