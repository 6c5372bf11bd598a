// The warehouse page: each screen is created once and re-shown after.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "app/warehouse/pagina_almacen.h"
#include "common/mensajes.h"

namespace warehouse::testing {
namespace {

// Drives the warehouse page with a factory of test screens and checks that a screen is made on
// first use, kept, and shown again afterwards. Each test screen writes its code into the shared
// program state and counts its shows through a reference to the test's map. State and maps are
// declared before the page, so they outlive the screens it owns.
struct TPantallaPrueba : TPantallaAlmacen {
  TPantallaPrueba(app::shell::TEstadoPrograma& e, std::uint8_t c, int& s) : estado(e), codigo(c), shows(s) {
    // Creation counts as the first show, so the page must not call FormShow again on a screen it
    // has just made.
    FormShow();
  }
  void FormShow() override {
    estado.PantallaActual = codigo;
    ++shows;
  }
  app::shell::TEstadoPrograma& estado;
  std::uint8_t codigo;
  int& shows;
};

TEST(PaginaAlmacenTest, ScreensAreCreatedOnceAndShownAgain) {
  app::shell::TEstadoPrograma estado;
  std::map<TPaginaAlmacen, int> creadas, shows;
  std::vector<TPaginaAlmacen> activadas;
  TPaginaAlmacenRepu pagina(
      estado,
      [&](TPaginaAlmacen p) -> std::unique_ptr<TPantallaAlmacen> {
        // Counted before the throw and the null return, so failed attempts count too.
        ++creadas[p];
        if (p == TPaginaAlmacen::Devoluciones) throw std::runtime_error("no window");
        if (p == TPaginaAlmacen::Facturas) return nullptr;  // not built yet
        const std::uint8_t codigo = p == TPaginaAlmacen::Stock ? 22 : p == TPaginaAlmacen::Entradas ? 78 : 73;
        // References to std::map elements stay valid as other pages are inserted, so a screen can
        // keep its counter.
        return std::make_unique<TPantallaPrueba>(estado, codigo, shows[p]);
      },
      [&](TPaginaAlmacen p) { activadas.push_back(p); });
  pagina.FormShow();
  EXPECT_EQ(estado.PantallaActual, 22);
  EXPECT_EQ(creadas[TPaginaAlmacen::Stock], 1);
  pagina.Accion(TPaginaAlmacen::Stock);
  EXPECT_EQ(creadas[TPaginaAlmacen::Stock], 1);
  EXPECT_EQ(shows[TPaginaAlmacen::Stock], 2);
  pagina.Accion(TPaginaAlmacen::Entradas);
  pagina.Accion(TPaginaAlmacen::Pedidos);
  EXPECT_EQ(estado.ModuloActual, 26);
  pagina.Accion(TPaginaAlmacen::Entradas);
  EXPECT_EQ(creadas[TPaginaAlmacen::Entradas], 1);
  EXPECT_EQ(estado.PantallaActual, 78);
  // The main window's button again: only the active page's screen.
  pagina.FormShow();
  // One show on creation, one on returning from Pedidos, one now.
  EXPECT_EQ(shows[TPaginaAlmacen::Entradas], 3);
  EXPECT_EQ(shows[TPaginaAlmacen::Stock], 2);
  // A screen that fails is reported; its page stays active and empty.
  common::TRespuestasSimuladas respuestas;
  pagina.Accion(TPaginaAlmacen::Devoluciones);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No se ha podido crear el diálogo de Devoluciones de Repuestos");
  EXPECT_EQ(pagina.Activa(), TPaginaAlmacen::Devoluciones);
  EXPECT_EQ(pagina.Pantalla(TPaginaAlmacen::Devoluciones), nullptr);
  // A null screen is not an error: the page is activated and the message count stays at one.
  pagina.Accion(TPaginaAlmacen::Facturas);
  EXPECT_EQ(activadas.back(), TPaginaAlmacen::Facturas);
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
}

}  // namespace
}  // namespace warehouse::testing
