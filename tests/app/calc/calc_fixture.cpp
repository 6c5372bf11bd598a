/*
 * Builds the private database folders and the two open workstations that each calculation test
 * works on, and offers helpers to write and read rows. Template databases are created on first
 * use; SetUp copies the main one once and the local one twice, then opens a session for each
 * workstation over the shared main folder. The helpers open a table or query on the first
 * workstation for each call, so they see what has been posted rather than what a test holds in
 * memory. TearDown closes databases before their sessions and deletes the folder last.
 */
#include "tests/app/calc/calc_fixture.h"

#include <filesystem>
#include <mutex>

#include "engine/core/session.h"
#include "engine/sql/datasets/engine_session.h"
#include "schema/crear_base_datos.h"
#include "schema/filas_iniciales.h"
#include "tests/support/carpeta_compartida.h"
#include "tests/support/carpeta_prueba.h"

namespace calc::testing {

namespace fs = std::filesystem;

namespace {

// The template databases, made once for the test program: main/ and local/.
const std::string& Plantilla() {
  // A function-local static is initialised once, so later tests reuse the folder without building
  // the databases again. The session is closed at the end of the builder, before any test copies
  // the files.
  static const std::string carpeta = garvento::testing::CarpetaCompartida("calc", [](const std::string& obra) {
    fs::create_directories(obra + "/main");
    fs::create_directories(obra + "/local");
    engine::TEngineSession sesion;
    sesion.SetSessionName("PlantillaCalc");
    schema::CrearBaseDatos(sesion, obra + "/main", schema::TDatabaseKind::Main);
    schema::CrearBaseDatos(sesion, obra + "/local", schema::TDatabaseKind::Local);
    schema::TFirstRunOptions opciones;
    // The fixed year matches hoy_, which lies in 2026, so the first-run rows do not change with
    // the real date.
    opciones.current_year = 2026;
    schema::EscribirFilasIniciales(sesion.EngineSession(), obra + "/main", opciones);
    sesion.Close();
  });
  return carpeta;
}

}  // namespace

void CalcTest::SetUp() {
  engine::InitializeEngine();
  const std::string& plantilla = Plantilla();
  carpeta_ = garvento::testing::NuevaCarpetaPrueba("calc");
  // With an empty folder name the paths below would become /main and /local1 at the root of the
  // disk. The fatal check leaves SetUp before anything is copied.
  ASSERT_FALSE(carpeta_.empty());
  garvento::testing::CopiarArbol(plantilla + "/main", carpeta_ + "/main");
  for (int i = 0; i < 2; ++i) {
    const std::string local = carpeta_ + "/local" + std::to_string(i + 1);
    garvento::testing::CopiarArbol(plantilla + "/local", local);
    auto puesto = std::make_unique<TPuesto>();
    const std::string n = std::to_string(i + 1);
    // The session, both databases and the context must carry the same name, since the name is what
    // ties them together. The first workstation gets SesionBd1 and local1, the second SesionBd2
    // and local2.
    puesto->sesion.SetSessionName("SesionBd" + n);
    puesto->sesion.AddPassword(schema::kDefaultTablePassword);
    // Few retries and a short wait keep a test that meets the other workstation's lock from
    // hanging for long.
    puesto->sesion.SetLockRetryCount(2);
    puesto->sesion.SetLockWaitTime(10);
    puesto->principal.SetSessionName("SesionBd" + n);
    puesto->principal.SetDatabaseName("Maestro");
    puesto->principal.SetDirectory(carpeta_ + "/main");
    puesto->local.SetSessionName("SesionBd" + n);
    puesto->local.SetDatabaseName("MaestroLocal");
    puesto->local.SetDirectory(local);
    puesto->sesion.Open();
    puesto->sesion.EngineSession().SetFileLockAttempts(20);
    puesto->ctx.sesion = "SesionBd" + n;
    puesto->ctx.sesion_local = "SesionBd" + n;
    // Each workstation's program folder (its DatosLocales\Config.ini) in
    // the test's own folder, never the working one.
    puesto->estado.CarpetaPrograma = QString::fromStdString(carpeta_ + "/puesto" + n);
    puesto->estado.sUsuario = "ADMIN";
    puesto->estado.Derechos = {true, true, true};
    // The clock reads hoy_ each time it is asked, so a test that changes hoy_ moves the time of
    // both workstations. The time is always noon.
    puesto->estado.Reloj = app::shell::TReloj([this] { return QDateTime(hoy_, QTime(12, 0)); });
    // The context points into its own TPuesto. Each one lives on the heap behind a unique_ptr, so
    // the pointer stays valid when the vector grows.
    puesto->ctx.estado = &puesto->estado;
    puestos_.push_back(std::move(puesto));
  }
}

void CalcTest::TearDown() {
  for (auto& puesto : puestos_) {
    puesto->principal.Close();
    puesto->local.Close();
    puesto->sesion.Close();
  }
  puestos_.clear();
  std::error_code ignorado;
  // The error_code form does not throw, so a folder that cannot be removed does not turn into a
  // test failure.
  fs::remove_all(carpeta_, ignorado);
}

int CalcTest::Insertar(const std::string& tabla, const TFila& valores, TBase base) {
  TTabla t(ctx(), base, tabla);
  t->Append();
  for (const auto& [campo, valor] : valores) {
    // Text values go through Ansi before they are stored, and Textos returns them as UTF-8; other
    // kinds, NULL included, are set as they are.
    if (valor.GetKind() == engine::TValue::Kind::String) {
      t.Campo(campo).SetAsString(Ansi(valor.String()));
    } else {
      t.Campo(campo).SetValue(valor);
    }
  }
  t->Post();
  // Read after Post, from the row just saved. A table without a CODIGO field gives 0.
  engine::TField* codigo = t->FindField("CODIGO");
  return codigo == nullptr ? 0 : codigo->AsInteger();
}

engine::TValue CalcTest::Valor(const std::string& tabla, int codigo, const std::string& campo, TBase base) {
  TConsulta q(ctx(), base, {"Select * Into Memory DbPrueba from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  // A missing row gives a NULL value, so Num returns 0 and EsNulo returns true both for a missing
  // row and for an empty field.
  if (q.q().IsEmpty()) return {};
  return q.Campo(campo).Value();
}

int CalcTest::Contar(const std::string& tabla, const std::string& condicion, TBase base) {
  TConsulta q(ctx(), base, {"Select * Into Memory DbPrueba from " + tabla + " " + condicion});
  q.Abrir();
  return static_cast<int>(q.q().RecordCount());
}

std::vector<std::string> CalcTest::Textos(const std::string& tabla, const std::string& campo,
                                          const std::string& condicion, TBase base) {
  std::vector<std::string> textos;
  TConsulta q(ctx(), base, {"Select * Into Memory DbPrueba from " + tabla + " " + condicion});
  q.Abrir();
  for (q.q().First(); !q.q().Eof(); q.q().Next()) textos.push_back(Texto(q.Campo(campo)).toStdString());
  return textos;
}

void CalcTest::Cambiar(const std::string& tabla, int codigo, const TFila& valores, TBase base) {
  TTabla t(ctx(), base, tabla);
  // A fatal check in a helper leaves only the helper: if the row is missing, the test is marked as
  // failed but goes on with its next line.
  ASSERT_TRUE(t->Locate("CODIGO", codigo));
  t->Edit();
  for (const auto& [campo, valor] : valores) {
    if (valor.GetKind() == engine::TValue::Kind::String) {
      t.Campo(campo).SetAsString(Ansi(valor.String()));
    } else {
      t.Campo(campo).SetValue(valor);
    }
  }
  t->Post();
}

void CalcTest::Borrar(const std::string& tabla, int codigo, TBase base) {
  TTabla t(ctx(), base, tabla);
  ASSERT_TRUE(t->Locate("CODIGO", codigo));
  t->Delete();
}

void CalcTest::Parametro(const std::string& campo, const engine::TValue& valor) {
  TTabla t(ctx(), TBase::Principal, "Config");
  t->First();
  t->Edit();
  t.Campo(campo).SetValue(valor);
  t->Post();
}

}  // namespace calc::testing
