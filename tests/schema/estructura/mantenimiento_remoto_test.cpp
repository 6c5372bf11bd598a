// Maintenance of a shared database the server holds: the EngineSrv program
// serves a crear_bd server folder, the server lists the tables and repairs
// them for an administrator, and refuses a read-only user at the first
// table without touching a file; mant_bd does the same with --remote. The
// structure upgrade that follows a repair finds no tables in the
// workstation's data folder and does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "schema/estructura/actualizar_estructura.h"
#include "schema/estructura/mantenimiento_tablas.h"
#include "tests/engine/core/remote/server_process.h"
#include "tests/schema/estructura/estructura_fixture.h"

namespace schema::estructura {
namespace {

using schema::testing::Contenido;
using schema::testing::RunTool;
using schema::testing::ToolPath;
using schema::testing::TRun;

class MantenimientoRemotoTest : public schema::testing::EstructuraTest {
 protected:
  void SetUp() override {
    EstructuraTest::SetUp();
    std::ofstream(dir_.Path("admin.pw")) << "Clave-Admin1\n";
    std::ofstream(dir_.Path("lector.pw")) << "Clave-Lector1\n";
    const TRun made = RunTool(ToolPath("tools/crear_bd/crear_bd") + " --today 2026-06-15 --server " + dir_.Path("S") +
                              " --user Admin:" + dir_.Path("admin.pw") + ":admin --user Lector:" +
                              dir_.Path("lector.pw") + ":readonly");
    ASSERT_EQ(made.status, 0) << made.output;
    datos_ = dir_.Path("S") + "/Datos";
    // A few tables are enough to show the way (and keep the test quick).
    const std::set<std::string> quedan = {"Anios", "Config", "Matriculas", "Remolques", "Usuarios"};
    for (const auto& e : std::filesystem::directory_iterator(datos_)) {
      if (!quedan.count(e.path().stem().string())) {
        std::filesystem::remove(e.path());
      } else if (e.path().extension() == ".DAT") {
        ++tablas_;
      }
    }
    // An index page overwritten: the table verifies damaged until repaired.
    std::fstream indice(datos_ + "/Matriculas.IDX", std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(indice.good());
    indice.seekp(2 * 4096 + 40);
    indice.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
  }
  void TearDown() override {
    base_.reset();
    sesion_.reset();
    servidor_.reset();
    EstructuraTest::TearDown();
  }
  void Servir() {
    servidor_ = std::make_unique<engine::testing::TServerProcess>(ToolPath("tools/enginesrv/EngineSrv"),
                                                                  std::vector<std::string>{"--folder", dir_.Path("S")});
    ASSERT_GT(servidor_->Port(), 0);
  }
  // The program's DbMaestro on the server's DbGarvento, logged in as `usuario`.
  void Conectar(const std::string& usuario, const std::string& password) {
    sesion_ = std::make_unique<engine::TEngineSession>();
    sesion_->SetSessionName("SesionRemota");
    sesion_->SetSessionType(engine::TEngineSessionType::stRemote);
    sesion_->SetRemoteAddress("127.0.0.1");
    sesion_->SetRemotePort(servidor_->Port());
    sesion_->SetRemoteUser(usuario);
    sesion_->SetRemotePassword(password);
    sesion_->AddPassword(std::string(kDefaultTablePassword));
    base_ = std::make_unique<engine::TEngineDatabase>();
    base_->SetSessionName("SesionRemota");
    base_->SetDatabaseName("DbMaestro");
    base_->SetRemoteDatabase("DbGarvento");
  }
  TResultadoMantenimiento Mantener(TOperacionMantenimiento operacion) {
    TContextoMantenimiento contexto;
    contexto.carpeta = dir_.Path("W/Datos");
    contexto.sesion = "SesionRemota";
    contexto.base_datos = "DbMaestro";
    contexto.progreso = [this](int posicion, int total) {
      EXPECT_EQ(total, tablas_);
      ultima_posicion_ = posicion;
    };
    return MantenerTablas(operacion, contexto);
  }
  // The server stops so that the folder's tables can be opened here.
  void Parar() {
    base_.reset();
    sesion_.reset();
    servidor_.reset();
  }

  std::string datos_;
  int tablas_ = 0;
  int ultima_posicion_ = -1;
  std::unique_ptr<engine::testing::TServerProcess> servidor_;
  std::unique_ptr<engine::TEngineSession> sesion_;
  std::unique_ptr<engine::TEngineDatabase> base_;
};

TEST_F(MantenimientoRemotoTest, AnAdministratorRepairsEveryTableThroughTheServer) {
  ASSERT_FALSE(Verificada(datos_, "Matriculas"));
  Servir();
  Conectar("Admin", "Clave-Admin1");
  const TResultadoMantenimiento reparadas = Mantener(TOperacionMantenimiento::Reparar);
  EXPECT_TRUE(reparadas.Ok()) << (reparadas.errores.empty() ? "" : reparadas.errores[0]);
  EXPECT_EQ(reparadas.tablas, tablas_);
  EXPECT_EQ(ultima_posicion_, tablas_);
  EXPECT_FALSE(base_->Connected()) << "a database connected for the run is closed after it";
  const TResultadoMantenimiento optimizadas = Mantener(TOperacionMantenimiento::Reindexar);
  EXPECT_TRUE(optimizadas.Ok()) << (optimizadas.errores.empty() ? "" : optimizadas.errores[0]);
  EXPECT_EQ(optimizadas.tablas, tablas_);

  // The upgrade after the repair works on the workstation's data folder,
  // which holds no tables of a served database: nothing to do, nothing made.
  std::filesystem::create_directories(dir_.Path("W/Datos"));
  TContextoEstructura contexto;
  contexto.carpeta = dir_.Path("W/Datos");
  contexto.perfil = &PerfilPrincipal();
  int mensajes = 0;
  contexto.mostrar_mensaje_error = [&](const std::string&, const std::string&) { ++mensajes; };
  const TResultadoEstructura estructura = ActualizarEstructuraBd(contexto);
  EXPECT_TRUE(estructura.Ok()) << estructura.error;
  EXPECT_FALSE(estructura.hubo_cambios);
  EXPECT_EQ(mensajes, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path("W/Datos")));

  // The same from the command line.
  const std::string remoto = " --remote 127.0.0.1:" + std::to_string(servidor_->Port()) + " --user ";
  const TRun admin = MantBd("--table-password-file " + dir_.Path("clave") + " reorder DbGarvento" + remoto +
                            "Admin --password-file " + dir_.Path("admin.pw"));
  EXPECT_EQ(admin.status, 0) << admin.output;
  EXPECT_NE(admin.output.find("reorder: " + std::to_string(tablas_) + " tables"), std::string::npos) << admin.output;
  const TRun lector = MantBd("--table-password-file " + dir_.Path("clave") + " repair DbGarvento" + remoto +
                             "Lector --password-file " + dir_.Path("lector.pw"));
  EXPECT_EQ(lector.status, 1) << lector.output;
  EXPECT_NE(lector.output.find("11288"), std::string::npos) << lector.output;
  EXPECT_NE(lector.output.find("repair: 0 tables"), std::string::npos) << lector.output;
  EXPECT_EQ(MantBd("repair DbGarvento --user Admin").status, 2);

  Parar();
  EXPECT_TRUE(Verificada(datos_, "Matriculas"));
  EXPECT_TRUE(Verificada(datos_, "Anios"));
}

TEST_F(MantenimientoRemotoTest, AReadOnlyUserIsRefusedAtTheFirstTableAndNothingChanges) {
  const auto antes = Contenido(datos_);
  Servir();
  Conectar("Lector", "Clave-Lector1");
  for (const TOperacionMantenimiento operacion :
       {TOperacionMantenimiento::Reparar, TOperacionMantenimiento::Reordenar, TOperacionMantenimiento::Reindexar}) {
    SCOPED_TRACE(NombreOperacion(operacion));
    const TResultadoMantenimiento resultado = Mantener(operacion);
    EXPECT_FALSE(resultado.Ok());
    EXPECT_EQ(resultado.tablas, 0);
    ASSERT_EQ(resultado.errores.size(), 1u);
    EXPECT_NE(resultado.errores[0].find("11288"), std::string::npos) << resultado.errores[0];
    EXPECT_NE(resultado.errores[0].find("Lector"), std::string::npos) << resultado.errores[0];
  }
  Parar();
  EXPECT_EQ(Contenido(datos_), antes);
  EXPECT_FALSE(Verificada(datos_, "Matriculas"));
}

}  // namespace
}  // namespace schema::estructura
