// A server folder for the administration program's tests: EngineSrv.ini,
// the users Admin (administrator), UsrAplicacion (the application's
// account) and consulta (read only), served by EngineSrv on free ports; and
// sessions of the dataset layer on either port.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "engine/sql/datasets/engine_session.h"
#include "tests/engine/core/remote/server_process.h"

namespace app::admin::testing {

inline constexpr const char* kClaveAdmin = "clave-del-admin";
inline constexpr const char* kClaveAplicacion = "clave-de-la-aplicacion";
inline constexpr const char* kClaveConsulta = "clave-de-consulta";

class AdminTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // With the main database's tables in the served folder (made before the
  // server starts): a copy of one made per test program.
  bool conBaseDatos_ = false;
  // With the installation's first rows and the sample data set (today
  // 2026-06-15) in the served folder: a copy of one made per test program.
  bool conMuestra_ = false;
  std::string CarpetaDatos() const { return carpeta_ + "/Datos"; }
  std::string Carpeta() const { return carpeta_; }
  std::string FicheroUsuarios() const { return carpeta_ + "/EngineSrv.users"; }
  // A named, open remote session of `usuario` on `puerto`.
  std::unique_ptr<engine::TEngineSession> Sesion(int puerto, const std::string& usuario, const std::string& clave);
  std::unique_ptr<engine::TEngineSession> SesionAdmin() { return Sesion(servidor_->AdminPort(), "Admin", kClaveAdmin); }

  QTemporaryDir dir_;
  std::string carpeta_;
  std::unique_ptr<engine::testing::TServerProcess> servidor_;
  int sesiones_ = 0;
};

std::string LeerFichero(const std::string& ruta);

}  // namespace app::admin::testing
