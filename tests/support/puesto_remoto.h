// A workstation whose main database is served, for the tests that count
// what a run asks of the server: an engine server started in this process
// over a calculation test's main folder (served as "DbServida"), a remote
// session logged in to it, and a calculation context that reads the main
// database through that session and keeps the workstation's local
// database of the context it copies. The session's requests are the round
// trips a run costs over a network.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/calc/calc_context.h"
#include "engine/core/remote/server/server.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "schema/crear_base_datos.h"

namespace testsupport {

class TPuestoRemoto {
 public:
  TPuestoRemoto(const std::string& carpetaPrincipal, const calc::CalcContext& local) : ctx_(local) {
    engine::remote::TServerOptions o;
    o.port = 0;
    o.local_channel = false;
    o.databases = {{"DbServida", carpetaPrincipal + "/"}};
    o.login_check = [](const std::string& usuario, const std::string& clave) {
      return usuario == "prueba" && clave == "clave-prueba";
    };
    o.login_delay_ms = 0;
    servidor_ = std::make_unique<engine::remote::TEngineServer>(o);
    EXPECT_TRUE(servidor_->Start()) << servidor_->ListenError();
    sesion_.SetSessionName("SesionServida");
    sesion_.SetSessionType(engine::TEngineSessionType::stRemote);
    sesion_.SetRemotePort(static_cast<std::int32_t>(servidor_->Port()));
    sesion_.SetRemoteUser("prueba");
    sesion_.SetRemotePassword("clave-prueba");
    sesion_.AddPassword(schema::kDefaultTablePassword);
    base_.SetSessionName("SesionServida");
    base_.SetDatabaseName("DbServida");
    base_.Open();
    ctx_.sesion = "SesionServida";
    ctx_.base = "DbServida";
  }
  ~TPuestoRemoto() {
    base_.Close();
    sesion_.Close();
    servidor_.reset();
  }
  TPuestoRemoto(const TPuestoRemoto&) = delete;
  TPuestoRemoto& operator=(const TPuestoRemoto&) = delete;

  const calc::CalcContext& ctx() const { return ctx_; }
  // The requests sent to the server so far.
  std::uint64_t Peticiones() { return sesion_.EngineSession().RemoteTraffic().Requests; }
  // The requests `run` sends.
  template <class F>
  std::uint64_t PeticionesDe(F run) {
    const std::uint64_t antes = Peticiones();
    run();
    return Peticiones() - antes;
  }

 private:
  std::unique_ptr<engine::remote::TEngineServer> servidor_;
  engine::TEngineSession sesion_;
  engine::TEngineDatabase base_;
  calc::CalcContext ctx_;
};

}  // namespace testsupport
