// An installation served by EngineSrv for the shell's tests: crear_bd makes
// the server folder (sample data for the tests' day, users Admin, the
// application account UsrAplicacion and a read-only user "consulta", each
// with a password file; made once per test process, each test gets a copy),
// EngineSrv serves it on a free port, and a TPrograma is ready to connect to
// it.
#pragma once

#include <memory>
#include <string>

#include "app/shell/conexion.h"
#include "tests/app/shell/core/shell_fixture.h"
#include "tests/engine/core/remote/server_process.h"

namespace app::shell::testing {

class TServidorPrueba {
 public:
  // Makes the folder below `carpeta` ("srv") and starts the server.
  explicit TServidorPrueba(const TCarpetaTemporal& carpeta);
  int Puerto() const { return servidor_ ? servidor_->Port() : 0; }
  const std::string& Salida() const { return salida_; }
  static std::string Clave(const std::string& usuario);  // the password each user got
  // Stops the server now (as a crash would, with SIGKILL when `matar`).
  void Parar(bool matar);

 private:
  std::string carpeta_;
  std::string salida_;
  std::unique_ptr<engine::testing::TServerProcess> servidor_;
};

// A loopback port no one listens on (bound, then freed).
int PuertoLibre();

// The dialog's values for `usuario` on the local server.
TValoresDialogoConexion ValoresPara(int puerto, const std::string& usuario, const std::string& clave);

class ServidorTest : public ShellTest {
 protected:
  void SetUp() override;
  std::unique_ptr<TServidorPrueba> servidor_;
};

}  // namespace app::shell::testing
