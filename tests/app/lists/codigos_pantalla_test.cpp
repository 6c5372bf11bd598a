// Page codes: secondary windows nest and always put back a live page's
// code, actions restore what they replaced, and the vehicle scroll refreshes
// exactly the page on screen.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/lists/codigos_pantalla.h"
#include "app/lists/estado_pagina.h"
#include "app/shell/estado_programa.h"

namespace app::lists {
namespace {

// Checks the codes that say which page is on screen and what follows from them. Opening a
// secondary window replaces PantallaActual and returns a handle, and closing by that handle puts
// back the code of what remains open. The vehicle dispatch reads the same PantallaActual to decide
// whether to store the vehicle and which page to refresh, so a code left behind would refresh the
// wrong page. Temporary codes and registered pages are undone when their object leaves scope.
TEST(CodigosPantalla, NestedSecondaryWindowsClosedInTurnRestoreThePage) {
  shell::TEstadoPrograma estado;
  TPageCodes codigos(estado);
  estado.PantallaActual = 15;
  const int historia = codigos.AbrirSecundaria(81);
  const int modelos = codigos.AbrirSecundaria(21);
  EXPECT_EQ(estado.PantallaActual, 21);
  codigos.CerrarSecundaria(modelos);
  EXPECT_EQ(estado.PantallaActual, 81);
  codigos.CerrarSecundaria(historia);
  EXPECT_EQ(estado.PantallaActual, 15);
  EXPECT_EQ(codigos.SecundariasAbiertas(), 0);
  // A handle already closed is ignored. Restoring twice could overwrite the code of a page opened
  // since.
  codigos.CerrarSecundaria(historia);  // closed twice
  EXPECT_EQ(estado.PantallaActual, 15);
}

TEST(CodigosPantalla, AWindowClosedOutOfTurnNeverLeavesAClosedWindowsCode) {
  shell::TEstadoPrograma estado;
  TPageCodes codigos(estado);
  estado.PantallaActual = 20;
  const int primera = codigos.AbrirSecundaria(77);
  // A window may have code 0, so 0 in PantallaActual does not mean that no window is open.
  const int segunda = codigos.AbrirSecundaria(0);
  // The first window closes under the second. The second keeps its code, but what it will restore
  // moves from 77 to 20, the page below both.
  codigos.CerrarSecundaria(primera);
  EXPECT_EQ(estado.PantallaActual, 0) << "the window still open keeps its code";
  EXPECT_EQ(estado.PantallaAnterior, 20);
  codigos.CerrarSecundaria(segunda);
  EXPECT_EQ(estado.PantallaActual, 20) << "not 77: that window is gone";
}

TEST(CodigosPantalla, ActionCodesAndPausesAreRestoredAlsoOnAnException) {
  shell::TEstadoPrograma estado;
  estado.PantallaActual = 61;
  estado.ModuloActual = 20;
  try {
    // Each object keeps the old value of the field it is given and writes it back when destroyed,
    // which the throw below forces while unwinding.
    TCodigoTemporal modulo(estado.ModuloActual, 77);
    TCodigoTemporal pantalla(estado.PantallaActual, 31);
    EXPECT_EQ(estado.ModuloActual, 77);
    EXPECT_EQ(estado.PantallaActual, 31);
    throw std::runtime_error("fallo");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(estado.ModuloActual, 20);
  EXPECT_EQ(estado.PantallaActual, 61);
  {
    // While paused the code is 0, for which the dispatch neither stores a vehicle nor refreshes.
    TPantallaEnPausa pausa(estado);
    EXPECT_EQ(estado.PantallaActual, 0);
  }
  EXPECT_EQ(estado.PantallaActual, 61);
}

TEST(CodigosPantalla, VehicleScrollDispatchByPageCode) {
  struct Caso {
    std::uint8_t pantalla;
    bool guarda;
    bool refresca;
  };
  // Storing and refreshing are independent: 47 and 48 refresh without storing the vehicle, 30 and
  // 68 store it without refreshing, and 0 and 81 do neither.
  const Caso casos[] = {{15, true, true},  {59, true, true},  {16, true, true},  {18, true, true},
                        {19, true, true},  {20, true, true},  {23, true, true},  {28, true, true},
                        {61, true, true},  {72, true, true},  {47, false, true}, {48, false, true},
                        {30, true, false}, {68, true, false}, {0, false, false}, {81, false, false}};
  for (const Caso& c : casos) {
    shell::TEstadoPrograma estado;
    estado.PantallaActual = c.pantalla;
    // Starts at 5 and shows 42, so a stored vehicle can be told from an untouched one.
    estado.CodigoVehiculoActual = 5;
    TDespachoVehiculo despacho;
    int refrescos = 0;
    int otras = 0;
    // A handler is registered even for pages that must not refresh, so a count of 0 proves the
    // dispatch held back and not that there was nothing to call.
    despacho.Registrar(c.pantalla, [&] { ++refrescos; });
    despacho.Registrar(static_cast<std::uint8_t>(c.pantalla + 1), [&] { ++otras; });
    despacho.MostrarDatosVehiculo(estado, 42);
    EXPECT_EQ(estado.CodigoVehiculoActual, c.guarda ? 42 : 5) << int(c.pantalla);
    EXPECT_EQ(refrescos, c.refresca ? 1 : 0) << int(c.pantalla);
    EXPECT_EQ(otras, 0) << "only the page on screen";
  }
}

TEST(CodigosPantalla, ThePersonnelWindowOverTheFuelEditorLeavesTheFuelPage) {
  shell::TEstadoPrograma estado;
  TPageCodes codigos(estado);
  estado.PantallaActual = 20;
  TDespachoVehiculo despacho;
  int combustible = 0;
  despacho.Registrar(20, [&] { ++combustible; });
  // The fuel page stays registered under 20, but the current code is now 0, so its handler is not
  // reached until the window closes.
  const int personal = codigos.AbrirSecundaria(0);
  despacho.MostrarDatosVehiculo(estado, 3);
  EXPECT_EQ(combustible, 0) << "no refresh while the personnel window is open";
  codigos.CerrarSecundaria(personal);
  despacho.MostrarDatosVehiculo(estado, 3);
  EXPECT_EQ(combustible, 1);
}

TEST(PageRegistry, APageIsPresentOnlyWhileItsWindowExistsAndLacksUndeclaredActions) {
  TPageRegistry registro;
  TPageState accidentes("TFormAccidentes");
  accidentes.DeclararAcciones({"AccionAnadir"});
  {
    // Registers the page under 28 for the life of this object. After the block the lookup must
    // give null, although the page state itself still exists.
    TRegistroPagina vivo(registro, 28, accidentes);
    EXPECT_EQ(registro.Pagina(28), &accidentes);
    int cambios = 0;
    accidentes.AlCambiar = [&] { ++cambios; };
    accidentes.HabilitarAccion("AccionAnadir", true);
    accidentes.HabilitarAccion("AccionNoExiste", true);
    EXPECT_TRUE(accidentes.AccionHabilitada("AccionAnadir"));
    EXPECT_FALSE(accidentes.TieneAccion("AccionNoExiste"));
    EXPECT_EQ(cambios, 1) << "a skipped action changes nothing";
    // The callback refers to cambios, which ends with this block, while accidentes lives on. It
    // has to be cleared here.
    accidentes.AlCambiar = nullptr;
  }
  EXPECT_EQ(registro.Pagina(28), nullptr);
}

}  // namespace
}  // namespace app::lists
