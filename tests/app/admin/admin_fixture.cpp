#include "tests/app/admin/admin_fixture.h"

#include <fstream>
#include <iterator>

#include "engine/core/remote/server/user_list.h"
#include "schema/crear_base_datos.h"

namespace app::admin::testing {

void AdminTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  carpeta_ = dir_.filePath("DbServer").toStdString();
  std::string error;
  ASSERT_TRUE(engine::remote::PrepareServerFolder(carpeta_, error)) << error;
  engine::remote::TUserList usuarios;
  ASSERT_TRUE(usuarios.SetUser("Admin", kClaveAdmin, true));
  ASSERT_TRUE(usuarios.SetUser("UsrAplicacion", kClaveAplicacion, false, 15));
  ASSERT_TRUE(usuarios.SetUser("consulta", kClaveConsulta, false, 1));
  ASSERT_TRUE(usuarios.Save(FicheroUsuarios()));
  if (conBaseDatos_) {
    engine::TEngineSession local;
    local.SetSessionName("CrearBasePrueba");
    schema::CrearBaseDatos(local, carpeta_ + "/Datos", schema::TDatabaseKind::Main);
  }
  servidor_ = std::make_unique<engine::testing::TServerProcess>(ENGINESRV_PATH,
                                                                std::vector<std::string>{"--folder", carpeta_});
  ASSERT_GT(servidor_->Port(), 0);
  ASSERT_GT(servidor_->AdminPort(), 0);
}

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

std::string LeerFichero(const std::string& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace app::admin::testing
