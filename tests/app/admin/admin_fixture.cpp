/*
 * Gives each administration test a real server process working on a temporary folder of its own.
 * SetUp prepares the folder, saves the user list, copies in a template database if the test asks
 * for one, and only then starts the server; Sesion afterwards opens remote sessions against it.
 * The templates are built once and shared, so a test pays only for the copy and can change its
 * data without touching another's.
 */
#include "tests/app/admin/admin_fixture.h"

#include <fstream>
#include <iterator>

#include <filesystem>

#include "engine/sql/datasets/db_values.h"
#include "engine/core/remote/server/user_list.h"
#include "schema/crear_base_datos.h"
#include "schema/filas_iniciales.h"
#include "schema/sample_data.h"
#include "tests/support/carpeta_compartida.h"

namespace app::admin::testing {

namespace {

// The sample database, made once per test program and copied per test.
const std::string& PlantillaMuestraAdmin() {
  static const std::string carpeta = garvento::testing::CarpetaCompartida("muestra_admin", [](const std::string& c) {
    const std::string datos = c + "/Datos";
    std::filesystem::create_directories(datos);
    engine::TEngineSession sesion;
    sesion.SetSessionName("PlantillaMuestraAdmin");
    schema::CrearBaseDatos(sesion, datos, schema::TDatabaseKind::Main);
    // A fixed day keeps the sample data the same whenever the tests run. current_year below has to
    // agree with it, and oldest_year is derived from it.
    const engine::TEngineDate dia = engine::DateTimeToEngineDate(engine::EncodeDateTime(2026, 6, 15));
    schema::TFirstRunOptions filas;
    filas.current_year = 2026;
    filas.oldest_year = schema::SampleOldestYear(dia);
    // The same three names are in the server's user list that SetUp writes, with rights that match
    // these roles.
    filas.users = {{"Admin", schema::TRolUsuario::Admin},
                   {"UsrAplicacion", schema::TRolUsuario::App},
                   {"consulta", schema::TRolUsuario::ReadOnly}};
    schema::EscribirFilasIniciales(sesion.EngineSession(), datos, filas);
    schema::TSampleOptions muestra;
    muestra.today = dia;
    schema::EscribirDatosPrueba(sesion.EngineSession(), datos, muestra);
    // Closed before the folder is handed out, so this session no longer holds the files when tests
    // copy them.
    sesion.Close();
  }) + "/Datos";
  return carpeta;
}

// The main database without rows, made once per test program and copied per
// test.
const std::string& PlantillaBaseAdmin() {
  static const std::string carpeta = garvento::testing::CarpetaCompartida("base_admin", [](const std::string& c) {
    engine::TEngineSession sesion;
    std::filesystem::create_directories(c + "/Datos");
    sesion.SetSessionName("PlantillaBaseAdmin");
    schema::CrearBaseDatos(sesion, c + "/Datos", schema::TDatabaseKind::Main);
    sesion.Close();
  }) + "/Datos";
  return carpeta;
}

}  // namespace

// A failed ASSERT leaves SetUp at once, and the test body does not run. conMuestra_ and
// conBaseDatos_ are read here, so a test class must set them earlier, for example in its
// constructor.
void AdminTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  carpeta_ = dir_.filePath("DbServer").toStdString();
  std::string error;
  ASSERT_TRUE(engine::remote::PrepareServerFolder(carpeta_, error)) << error;
  engine::remote::TUserList usuarios;
  ASSERT_TRUE(usuarios.SetUser("Admin", kClaveAdmin, true));
  // 15 is read, create, modify and delete (1 + 2 + 4 + 8), what DerechosServidor gives the App
  // role; the 1 below is read only.
  ASSERT_TRUE(usuarios.SetUser("UsrAplicacion", kClaveAplicacion, false, 15));
  ASSERT_TRUE(usuarios.SetUser("consulta", kClaveConsulta, false, 1));
  ASSERT_TRUE(usuarios.Save(FicheroUsuarios()));
  // The sample wins if both flags are set; with neither, no database is copied. The copy has no
  // overwrite option, so a file already present would make it throw.
  if (conMuestra_) {
    std::filesystem::copy(PlantillaMuestraAdmin(), carpeta_ + "/Datos", std::filesystem::copy_options::recursive);
  } else if (conBaseDatos_) {
    std::filesystem::copy(PlantillaBaseAdmin(), carpeta_ + "/Datos", std::filesystem::copy_options::recursive);
  }
  servidor_ = std::make_unique<engine::testing::TServerProcess>(ENGINESRV_PATH,
                                                                std::vector<std::string>{"--folder", carpeta_});
  ASSERT_GT(servidor_->Port(), 0);
  ASSERT_GT(servidor_->AdminPort(), 0);
}

// The caller picks the server's port and owns the session, which is returned already open. The
// counter gives each session of a test a different name.
std::unique_ptr<engine::TEngineSession> AdminTest::Sesion(int puerto, const std::string& usuario,
                                                          const std::string& clave) {
  auto sesion = std::make_unique<engine::TEngineSession>();
  sesion->SetSessionName("SesionPrueba" + std::to_string(++sesiones_));
  sesion->SetSessionType(engine::TEngineSessionType::stRemote);
  sesion->SetRemoteAddress("127.0.0.1");
  sesion->SetRemotePort(puerto);
  sesion->SetRemoteUser(usuario);
  sesion->SetRemotePassword(clave);
  sesion->Open();
  return sesion;
}

// Binary mode keeps the bytes as they are, line ends included. A file that cannot be opened gives
// an empty string, just as an empty file does.
std::string LeerFichero(const std::string& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace app::admin::testing
