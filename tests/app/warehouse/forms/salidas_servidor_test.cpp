// The parts issues window of a workstation that reads the main database
// through a server (started in this process on the test's folder): what
// it receives does not grow with the issues listed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "app/warehouse/filtros_listas.h"
#include "app/warehouse/forms/form_salida_rep.h"
#include "engine/core/remote/server/server.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_session.h"
#include "schema/crear_base_datos.h"
#include "tests/app/warehouse/almacen_fixture.h"
#include "tests/app/warehouse/forms/filas_leidas.h"

namespace warehouse::testing {
namespace {

constexpr const char* kUsuario = "Admin";
constexpr const char* kClave = "clave-de-prueba";

// The first workstation's context with its main database on the server.
class SalidasServidorTest : public AlmacenTest {
 protected:
  void SetUp() override {
    AlmacenTest::SetUp();
    engine::remote::TServerOptions opciones;
    opciones.port = 0;
    opciones.databases = {{"DbGarvento", carpeta_ + "/main/"}};
    opciones.login_check = [](const std::string& usuario, const std::string& clave) {
      return usuario == kUsuario && clave == kClave;
    };
    opciones.login_delay_ms = 0;
    servidor_ = std::make_unique<engine::remote::TEngineServer>(opciones);
    ASSERT_TRUE(servidor_->Start());
    sesion_.SetSessionName("SesionRemota");
    sesion_.SetSessionType(engine::TEngineSessionType::stRemote);
    sesion_.SetRemoteAddress("127.0.0.1");
    sesion_.SetRemotePort(servidor_->Port());
    sesion_.SetRemoteUser(kUsuario);
    sesion_.SetRemotePassword(kClave);
    sesion_.AddPassword(schema::kDefaultTablePassword);
    sesion_.Open();
    principal_.SetSessionName("SesionRemota");
    principal_.SetDatabaseName("MaestroRemoto");
    principal_.SetRemoteDatabase("DbGarvento");
    remoto_ = ctx();
    remoto_.sesion = "SesionRemota";
    remoto_.base = "MaestroRemoto";
  }
  void TearDown() override {
    principal_.Close();
    sesion_.Close();
    servidor_.reset();
    AlmacenTest::TearDown();
  }

  std::uint64_t Recibidos() const { return sesion_.RemoteTraffic().BytesReceived; }

  std::unique_ptr<engine::remote::TEngineServer> servidor_;
  engine::TEngineSession sesion_;
  engine::TEngineDatabase principal_;
  calc::CalcContext remoto_;
};

// Issues with long notes, ten times as many the second time: the window
// stands on the newest, shows a screenful, counts and totals them all, and
// receives the same rows as for the short list (a block at a time with the
// grid's columns; the count is the server's). A chosen title's order and
// the saved filter keep that.
TEST_F(SalidasServidorTest, TheIssuesListReceivesAScreenfulHoweverManyIssues) {
  const int v1 = Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}});
  const std::string notas(400, 'n');
  int hechas = 0;
  int ultima = 0;
  const auto hasta = [&](int salidas) {
    for (; hechas < salidas; ++hechas) {
      ultima = Insertar("SalidaRep", {{"MATRI_VEHI", hechas % 2 == 0 ? v1 : v1 + 1},
                                      {"S_MATRI_VEHI", hechas % 2 == 0 ? "1111-AAA" : "2222-BBB"},
                                      {"ARTICULO", "ART " + std::to_string(20000 - hechas)},
                                      {"OBSERVACIONES", notas},
                                      {"REPARACION", notas},
                                      {"TOTAL", 1.25},
                                      {"FECHA", Dia(2026, 3, 1 + hechas % 28)}});
    }
  };
  // The window shown again (its show re-reads the rows, the count and the
  // total): what it receives.
  const auto mostrar = [&](const QString& total) {
    TFormSalidaRep w(remoto_);
    w.resize(900, 600);
    w.show();
    const std::uint64_t antes = Recibidos();
    w.Refrescar();
    w.Grid()->viewport()->repaint();
    const std::uint64_t recibidos = Recibidos() - antes;
    EXPECT_EQ(w.NumRegistros()->text(), QString::number(hechas));
    EXPECT_EQ(w.Info()->text(), total);
    EXPECT_EQ(w.CodigoActual(), ultima);
    EXPECT_LT(almacen_testing::FilasLeidas(*w.Grid()), 60);
    return recibidos;
  };
  hasta(150);
  const std::uint64_t corta = mostrar("Total: 187,50");
  hasta(1500);
  const std::uint64_t larga = mostrar("Total: 1.875,00");
  // A screenful's rows either way; what an issue more adds is the one
  // amount its total is summed from (the SQL reads it here), not its row:
  // its notes alone are 800 bytes.
  EXPECT_LT(larga, corta + 1350u * 24u) << corta << " -> " << larga;

  // By article, the first vehicle's issues: half of them, in the order of
  // the title, the first row read from the top.
  TFiltroSalidas f;
  f.vehiculo = v1;
  GuardarFiltroSalidas(estado().RutaConfigIni(), f);
  TFormSalidaRep w(remoto_);
  w.resize(900, 600);
  w.show();
  w.Refrescar();
  const std::uint64_t antes = Recibidos();
  w.OrdenarPor(5);
  w.Grid()->scrollToTop();
  w.Grid()->viewport()->repaint();
  EXPECT_LT(Recibidos() - antes, 60'000u);
  EXPECT_EQ(w.NumRegistros()->text(), "750");
  EXPECT_EQ(w.Info()->text(), "Total: 937,50");
  ASSERT_NE(w.Grid()->item(0, 5), nullptr);
  EXPECT_EQ(w.Grid()->item(0, 5)->text(), "ART 18502");  // the newest issue of vehicle 1
}

}  // namespace
}  // namespace warehouse::testing
