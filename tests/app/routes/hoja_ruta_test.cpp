// The route sheet editor: totals, kilometres of vehicle and trailer, route
// fuel carried into refuellings, issues and tank stock, Cancel, two
// workstations, failures and deleting a sheet.
#include <gtest/gtest.h>

#include "app/calc/edicion_documento.h"
#include "app/fuel/repostaje.h"
#include "app/routes/totales_ruta.h"
#include "tests/app/routes/rutas_fixture.h"

namespace routes::testing {
namespace {

using calc::TBase;

// Drives the sheet editor against real tables and checks what each Aceptar, Cancelar or deletion
// leaves behind. Lines are staged as soon as they are added, marked in ACCION and noted in local
// journals, while tank stock, refuellings, issues and odometers wait for Aceptar. A fuel line's
// code ties together its row in CombusRuta, its refuelling in Combustible and, for an own tank,
// its issue in SaleCombus. The helpers read single values back from the database, so expectations
// rest on stored data and not on the editor's memory. A second context plays another workstation
// on the same main database.
class HojaRutaTest : public RutasTest {
 protected:
  int Cantidad(int deposito) { return static_cast<int>(Num("DepoCombus", deposito, "CANTIDAD")); }
  int Contador(int deposito) { return static_cast<int>(Num("DepoCombus", deposito, "CONTADOR_DEPO")); }
  int Km(int vehiculo) { return static_cast<int>(Num("Matriculas", vehiculo, "KILOMETROS")); }
  // Trailers are found by their vehicle code, not by the row's own code. The result is -1 when
  // there is no such row, so a missing trailer is not taken for one with a reading of 0.
  int KmRemolque(int cod_matri) {
    const auto km = Textos("Remolques", "KILOMETROS", " Where Cod_Matri = " + std::to_string(cod_matri));
    return km.empty() ? -1 : std::stoi(km.front());
  }
  // Adds up the three local journals. Zero means that no staged change is waiting to be accepted
  // or undone on this workstation.
  int Diarios() {
    return Contar("AuxItinerariosRuta", {}, TBase::Local) + Contar("AuxGastosRuta", {}, TBase::Local) +
           Contar("AuxCombusRuta", {}, TBase::Local);
  }
  std::string Donde(const char* campo, int codigo) { return std::string(" Where ") + campo + " = " + std::to_string(codigo); }
};

TEST_F(HojaRutaTest, TotalesDeLaHojaConSusLineasYSinLineas) {
  const int v = Vehiculo("1234-BCD", 245000, {{1, false}, {2, false}});
  auto hoja = NuevaHoja(v, 245000, 245400);
  hoja->AnadirItinerario(Itinerario(60));
  hoja->AnadirItinerario(Itinerario(40));
  hoja->AnadirGasto(Gasto(TipoGasto("PEAJE"), 2, 10));
  ASSERT_TRUE(hoja->AnadirCombus(Combus(0, 8, 1.25)).isEmpty());
  ASSERT_TRUE(hoja->AnadirCombus(Combus(0, 4, 1.25, 0, 2)).isEmpty());
  ASSERT_TRUE(hoja->Aceptar().hecho);
  const int r = hoja->Codigo();
  EXPECT_DOUBLE_EQ(Num("HojasRuta", r, "INGRESOS"), 100);
  // Fuel counts as an expense: 2 x 10 for the toll, 8 x 1.25 = 10 and 4 x 1.25 = 5 make 35, which
  // leaves 100 - 35 = 65.
  EXPECT_DOUBLE_EQ(Num("HojasRuta", r, "GASTOS"), 35);
  EXPECT_DOUBLE_EQ(Num("HojasRuta", r, "TOTAL"), 65);
  EXPECT_EQ(TextoTotalRuta(Num("HojasRuta", r, "TOTAL")), QStringLiteral("Total Ruta: 65,00  "));
  // Aceptar must clear the mark of a staged addition, or the lines would still look pending.
  EXPECT_EQ(Contar("CombusRuta", " Where Accion = 'A'"), 0);
  EXPECT_EQ(Diarios(), 0);

  auto vacia = NuevaHoja(v, 245400, 245500, QDate(2026, 3, 11));
  ASSERT_TRUE(vacia->Aceptar().hecho);
  for (const char* campo : {"INGRESOS", "GASTOS", "TOTAL"}) {
    // An SQL sum over no rows gives null, so a sheet without lines must store a real 0. The null
    // test comes first because a numeric read alone might not tell the two apart.
    EXPECT_FALSE(EsNulo("HojasRuta", vacia->Codigo(), campo)) << campo;
    EXPECT_DOUBLE_EQ(Num("HojasRuta", vacia->Codigo(), campo), 0) << campo;
  }
}

TEST_F(HojaRutaTest, KilometrosDelVehiculoYDelRemolque) {
  const int v = Vehiculo("1234-BCD", 245000, {});
  const int t = Remolque("R-1234-BBC", 150000);
  const int t2 = Remolque("R-5678-BBC", 80000);
  auto hoja = NuevaHoja(v, 245000, 245400);
  ASSERT_TRUE(hoja->ElegirRemolque(t));
  // The trailer's end follows from the vehicle's distance: 150000 + (245400 - 245000) = 150400.
  EXPECT_EQ(hoja->Datos().km_fin_remol, 150400);
  ASSERT_TRUE(hoja->Aceptar().hecho);
  const int r = hoja->Codigo();
  EXPECT_EQ(Km(v), 245400);
  EXPECT_EQ(KmRemolque(t), 150400);
  EXPECT_EQ(Num("HojasRuta", r, "RECORRIDO"), 400);
  EXPECT_EQ(Num("HojasRuta", r, "RECORRIDO_REMOL"), 400);

  // This sheet ends at 244900, below the vehicle's 245400. Accepting it must not turn the odometer
  // back.
  auto otra = NuevaHoja(v, 244500, 244900, QDate(2026, 3, 1));
  ASSERT_TRUE(otra->Aceptar().hecho);
  EXPECT_EQ(Km(v), 245400);
  // The older sheet does not become the vehicle's last route.
  EXPECT_EQ(Textos("UltimaRuta", "KM_FIN", Donde("Matricula", v)), std::vector<std::string>{"245400"});

  TEdicionHojaRuta editar(ctx(), TModoEdicion::Editar, v, r);
  ASSERT_TRUE(editar.ElegirRemolque(t2));
  ASSERT_TRUE(editar.PuedeAceptar());
  ASSERT_TRUE(editar.Aceptar().hecho);
  // A change of trailer moves the distance across: the first gives back its 400 km (150400 to
  // 150000) and the second gains them (80000 to 80400).
  EXPECT_EQ(KmRemolque(t), 150000);
  EXPECT_EQ(KmRemolque(t2), 80400);

  // A vehicle counted by hours alone: the sheet is accepted, hours untouched.
  const int h = Vehiculo("H-1", 0, {}, {{"CONTROL_MANTTO", 1}, {"TOTAL_HORAS", 1200.0}});
  auto horas = NuevaHoja(h, 0, 300);
  ASSERT_TRUE(horas->Aceptar().hecho);
  EXPECT_DOUBLE_EQ(Num("Matriculas", h, "TOTAL_HORAS"), 1200);
  EXPECT_EQ(Km(h), 300);
}

TEST_F(HojaRutaTest, CombustibleDeDepositoPropioPorCantidad) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int v = Vehiculo("1234-BCD", 245000, {{1, true, a}});
  auto hoja = NuevaHoja(v, 245000, 245400);
  int linea = 0;
  // The line's code is kept because the refuelling and the tank issue are both found through it
  // later.
  ASSERT_TRUE(hoja->AnadirCombus(Combus(a, 40, 1.25, 5), &linea).isEmpty());
  // Nothing moves before Accept.
  EXPECT_EQ(Cantidad(a), 1000);
  ASSERT_TRUE(hoja->Aceptar().hecho);
  const int r = hoja->Codigo();
  ASSERT_EQ(Contar("Combustible", Donde("Cod_Combus_Ruta", linea)), 1);
  EXPECT_EQ(Textos("Combustible", "COD_RUTA", Donde("Cod_Combus_Ruta", linea)),
            std::vector<std::string>{std::to_string(r)});
  ASSERT_EQ(Contar("SaleCombus", Donde("Cod_Combus_Ruta", linea)), 1);
  const int salida = std::stoi(Textos("SaleCombus", "CODIGO", Donde("Cod_Combus_Ruta", linea)).front());
  // 40 x 1.25 gives 50, the 5 percent discount takes 2.5 and 47.5 is left. The tank drops by the
  // quantity to 960 and its meter rises by the same 40.
  EXPECT_DOUBLE_EQ(Num("SaleCombus", salida, "IMPORTE"), 50);
  EXPECT_DOUBLE_EQ(Num("SaleCombus", salida, "DESCUENTO"), 2.5);
  EXPECT_DOUBLE_EQ(Num("SaleCombus", salida, "TOTAL"), 47.5);
  EXPECT_EQ(Cantidad(a), 960);
  EXPECT_EQ(Contador(a), 40);

  {
    TEdicionHojaRuta editar(ctx(), TModoEdicion::Editar, v, r);
    ASSERT_TRUE(editar.EditarCombus(linea, Combus(a, 50, 1.25, 5)).isEmpty());
    ASSERT_TRUE(editar.Aceptar().hecho);
  }
  // Only the difference counts on a second Aceptar. The line goes from 40 to 50, so the tank ends
  // at 1000 - 50 = 950 and not at 960 - 50 = 910, and the one issue is updated or replaced, not
  // doubled.
  EXPECT_EQ(Cantidad(a), 950);
  EXPECT_EQ(Contador(a), 50);
  EXPECT_EQ(Contar("SaleCombus", Donde("Cod_Combus_Ruta", linea)), 1);

  {
    TEdicionHojaRuta editar(ctx(), TModoEdicion::Editar, v, r);
    // Moving the line to an outside pump cancels the tank's part alone: the issue goes and stock
    // and meter return to 1000 and 0, but the vehicle's refuelling remains.
    ASSERT_TRUE(editar.EditarCombus(linea, Combus(0, 50, 1.25)).isEmpty());
    ASSERT_TRUE(editar.Aceptar().hecho);
  }
  EXPECT_EQ(Contar("SaleCombus", Donde("Cod_Combus_Ruta", linea)), 0);
  EXPECT_EQ(Contar("Combustible", Donde("Cod_Combus_Ruta", linea)), 1);
  EXPECT_EQ(Cantidad(a), 1000);
  EXPECT_EQ(Contador(a), 0);
}

TEST_F(HojaRutaTest, CombustibleEnModoMonedaSoloMueveElSaldo) {
  // With this setting off the tank is kept as a money balance instead of a quantity.
  estado().Config.F_Cantidad = false;
  const int a = Deposito("A", 1000, 1.25, 0.0);
  Cambiar("DepoCombus", a, {{"IMPORTE_MONEDA", 500.0}});
  const int v = Vehiculo("1234-BCD", 245000, {{1, true, a}});
  auto hoja = NuevaHoja(v, 245000, 245400);
  ASSERT_TRUE(hoja->AnadirCombus(Combus(a, 40, 1.25, 5)).isEmpty());
  ASSERT_TRUE(hoja->Aceptar().hecho);
  // The balance falls by the gross 40 x 1.25 = 50. The 5 percent discount is not applied, which
  // would have left 452.5.
  EXPECT_DOUBLE_EQ(Num("DepoCombus", a, "IMPORTE_MONEDA"), 450);
  EXPECT_EQ(Cantidad(a), 1000);
  EXPECT_EQ(Contador(a), 0);
}

TEST_F(HojaRutaTest, DosFilasCambiadasEnUnaAperturaCadaUnaConSuEfecto) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int b = Deposito("B", 500, 1.25, 0.0);
  const int v = Vehiculo("1234-BCD", 245000, {{1, true, a}});
  auto hoja = NuevaHoja(v, 245000, 245400);
  int x = 0, y = 0;
  ASSERT_TRUE(hoja->AnadirCombus(Combus(a, 40, 1.25), &x).isEmpty());
  ASSERT_TRUE(hoja->AnadirCombus(Combus(0, 20, 1.30), &y).isEmpty());
  ASSERT_TRUE(hoja->Aceptar().hecho);
  ASSERT_EQ(Cantidad(a), 960);

  TEdicionHojaRuta editar(ctx(), TModoEdicion::Editar, v, hoja->Codigo());
  // One line gives back 10 to its own tank and the other moves from an outside pump to a second
  // tank. Both wait in the same session, so each must keep its own old and new values until
  // Aceptar.
  ASSERT_TRUE(editar.EditarCombus(x, Combus(a, 30, 1.25)).isEmpty());
  ASSERT_TRUE(editar.EditarCombus(y, Combus(b, 20, 1.25)).isEmpty());
  ASSERT_TRUE(editar.Aceptar().hecho);
  EXPECT_EQ(Cantidad(a), 970);  // +10 on the 960 of the first Accept
  // The line had no tank before, so B loses the full 20 and nothing is returned anywhere.
  EXPECT_EQ(Cantidad(b), 480);
  for (const auto& [linea, deposito, cantidad] : {std::tuple{x, a, 30}, std::tuple{y, b, 20}}) {
    EXPECT_EQ(Textos("SaleCombus", "COD_DEPOSITO", Donde("Cod_Combus_Ruta", linea)),
              std::vector<std::string>{std::to_string(deposito)});
    // Checks the number of issues, not the quantity: a line edited twice must not leave a second
    // issue behind.
    EXPECT_EQ(Textos("SaleCombus", "CANTIDAD", Donde("Cod_Combus_Ruta", linea)).size(), 1u);
    EXPECT_EQ(Textos("Combustible", "CANTIDAD1", Donde("Cod_Combus_Ruta", linea)),
              std::vector<std::string>{std::to_string(cantidad)});
  }
}

TEST_F(HojaRutaTest, CancelarDeshaceSoloLasLineasDeEstaSesion) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int v = Vehiculo("1234-BCD", 245000, {{1, true, a}});
  auto hoja = NuevaHoja(v, 245000, 245400);
  const int editada = hoja->AnadirItinerario(Itinerario(50));
  const int borrada = hoja->AnadirItinerario(Itinerario(30));
  int combus = 0;
  ASSERT_TRUE(hoja->AnadirCombus(Combus(a, 40, 1.25), &combus).isEmpty());
  ASSERT_TRUE(hoja->Aceptar().hecho);
  const int r = hoja->Codigo();
  ASSERT_EQ(Cantidad(a), 960);

  // Another workstation stages a line of its own sheet.
  auto otra = NuevaHoja(v, 245400, 245600, QDate(2026, 3, 12), &ctx2());
  const int ajena = otra->AnadirItinerario(Itinerario(70));

  TEdicionHojaRuta editar(ctx(), TModoEdicion::Editar, v, r);
  // One change of each kind is staged, an addition, an edit and two deletions, so that Cancelar
  // has to undo each in its own way.
  editar.AnadirItinerario(Itinerario(99));
  editar.EditarItinerario(editada, Itinerario(55));
  editar.EliminarItinerario(borrada);
  editar.EliminarCombus(combus);
  ASSERT_TRUE(editar.HayCambios());
  editar.Cancelar();

  EXPECT_EQ(Contar("ItinerariosRuta", Donde("Cod_Ruta", r)), 2);
  EXPECT_DOUBLE_EQ(Num("ItinerariosRuta", editada, "PRECIO"), 50);
  // Additions are left out of this test on purpose, since the other workstation's line still
  // carries its 'A'.
  EXPECT_EQ(Contar("ItinerariosRuta", " Where Accion = 'M' or Accion = 'E'"), 0);
  // A deleted fuel line comes back as a new row with a new code, so it is found through the sheet.
  // Its refuelling and issue must be linked to that new code, or later edits would not find them.
  const auto filas = Textos("CombusRuta", "CODIGO", Donde("Cod_Ruta", r));
  ASSERT_EQ(filas.size(), 1u);
  const int nueva = std::stoi(filas.front());
  EXPECT_NE(nueva, combus);
  EXPECT_EQ(Contar("Combustible", Donde("Cod_Combus_Ruta", nueva)), 1);
  EXPECT_EQ(Contar("SaleCombus", Donde("Cod_Combus_Ruta", nueva)), 1);
  // Cancelling the deletion must leave the stock as the first Aceptar set it, with the 40 neither
  // returned nor taken twice.
  EXPECT_EQ(Cantidad(a), 960);
  EXPECT_EQ(Diarios(), 0);
  // The other workstation's staged line and journal stay.
  EXPECT_EQ(Textos("ItinerariosRuta", "ACCION", Donde("Codigo", ajena)), std::vector<std::string>{"A"});
  EXPECT_EQ(Contar("AuxItinerariosRuta", {}, TBase::Local), 0);
}

TEST_F(HojaRutaTest, DosPuestosAnadenHojaALaVez) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int v = Vehiculo("1234-BCD", 245000, {{1, true, a}});
  const int w = Vehiculo("5678-CDF", 100000, {{1, true, a}});
  auto uno = NuevaHoja(v, 245000, 245400);
  auto dos = NuevaHoja(w, 100000, 100300, QDate(2026, 3, 10), &ctx2());
  ASSERT_EQ(uno->Codigo(), dos->Codigo());  // both predicted the same code
  uno->AnadirItinerario(Itinerario(10));
  dos->AnadirItinerario(Itinerario(20));
  int c1 = 0, c2 = 0;
  ASSERT_TRUE(uno->AnadirCombus(Combus(a, 10, 1.25), &c1).isEmpty());
  ASSERT_TRUE(dos->AnadirCombus(Combus(a, 20, 1.25), &c2).isEmpty());
  // The same file number on both sheets forces a clash that only the second Aceptar can see.
  uno->Datos().expediente = dos->Datos().expediente = QStringLiteral("E-0001");
  ASSERT_TRUE(uno->Aceptar().hecho);
  const int hojas = Contar("HojasRuta");
  // A repeated file number is an ordinary refusal: it comes back in the result and is not thrown.
  // No sheet is added and only the first one's 10 has left the tank.
  const TResultadoRuta r2 = dos->Aceptar();
  EXPECT_FALSE(r2.hecho);
  EXPECT_EQ(r2.mensaje, QString::fromUtf8(kExpedienteExiste));
  EXPECT_EQ(Contar("HojasRuta"), hojas);
  EXPECT_EQ(Cantidad(a), 990);
  // Both sheets staged lines under the same predicted code, yet the first one's income is 10 and
  // not 10 + 20: each editor counts only its own lines.
  EXPECT_DOUBLE_EQ(Num("HojasRuta", uno->Codigo(), "INGRESOS"), 10);

  // The same editor can try again after a refusal, with its staged lines still in place.
  dos->Datos().expediente = QStringLiteral("E-0002");
  ASSERT_TRUE(dos->Aceptar().hecho);
  ASSERT_NE(uno->Codigo(), dos->Codigo());
  // The second sheet gets a different code from the predicted one, so its staged lines and the
  // refuelling made from them must carry the final code. The first sheet's rows must not be drawn
  // along.
  for (const auto& [hoja, linea, ingresos] : {std::tuple{uno.get(), c1, 10.0}, std::tuple{dos.get(), c2, 20.0}}) {
    const std::string codigo = std::to_string(hoja->Codigo());
    EXPECT_EQ(Textos("CombusRuta", "COD_RUTA", Donde("Codigo", linea)), std::vector<std::string>{codigo});
    EXPECT_EQ(Textos("Combustible", "COD_RUTA", Donde("Cod_Combus_Ruta", linea)), std::vector<std::string>{codigo});
    EXPECT_EQ(Contar("ItinerariosRuta", Donde("Cod_Ruta", hoja->Codigo())), 1);
    EXPECT_DOUBLE_EQ(Num("HojasRuta", hoja->Codigo(), "INGRESOS"), ingresos);
  }
  EXPECT_EQ(Cantidad(a), 970);
}

TEST_F(HojaRutaTest, UnFalloEnCualquierPasoNoDejaNada) {
  // Each name is a point inside Aceptar where the hook can stop it, so the failure falls after a
  // different amount of work on each round.
  for (const std::string paso : {"hoja", "combustible", "kilometros", "contadores"}) {
    SCOPED_TRACE(paso);
    // Each round has its own tank and vehicle, so it starts from 1000 and 245000 whatever the
    // earlier rounds accepted.
    const int a = Deposito("A" + paso, 1000, 1.25, 0.0);
    const int v = Vehiculo("V-" + paso.substr(0, 6), 245000, {{1, true, a}});
    auto hoja = NuevaHoja(v, 245000, 245400);
    hoja->AnadirItinerario(Itinerario(10));
    ASSERT_TRUE(hoja->AnadirCombus(Combus(a, 40, 1.25)).isEmpty());
    // Earlier rounds leave their accepted rows in these tables, so the counts are compared with a
    // value taken just before the failure.
    const int hojas = Contar("HojasRuta"), combus = Contar("Combustible"), salidas = Contar("SaleCombus");
    hoja->Paso = [&paso](const std::string& p) {
      if (p == paso) throw std::runtime_error("injected");
    };
    // The injected error reaches the caller as the editor's own exception type, not as the
    // original runtime_error.
    EXPECT_THROW(hoja->Aceptar(), calc::EErrorAceptar);
    EXPECT_EQ(Contar("HojasRuta"), hojas);
    EXPECT_EQ(Contar("Combustible"), combus);
    EXPECT_EQ(Contar("SaleCombus"), salidas);
    EXPECT_EQ(Cantidad(a), 1000);
    EXPECT_EQ(Km(v), 245000);
    EXPECT_EQ(Contar("UltimaRuta", Donde("Matricula", v)), 0);
    // The staged line outlives the failure. It is the only one marked, because earlier rounds
    // cleared theirs by accepting.
    EXPECT_EQ(Contar("ItinerariosRuta", " Where Accion = 'A'"), 1);
    // The journal stays: a second try goes through.
    hoja->Paso = nullptr;
    ASSERT_TRUE(hoja->Aceptar().hecho);
    // 960 and not 920: the failed attempt took nothing from the tank that the second one could add
    // to.
    EXPECT_EQ(Cantidad(a), 960);
    EXPECT_EQ(Contar("ItinerariosRuta", Donde("Cod_Ruta", hoja->Codigo())), 1);
  }
}

TEST_F(HojaRutaTest, EliminarLaHojaDevuelveElCombustible) {
  const int a = Deposito("A", 1000, 1.25, 0.0);
  const int b = Deposito("B", 500, 1.25, 0.0);
  const int v = Vehiculo("1234-BCD", 245000, {{1, true, a}});
  auto hoja = NuevaHoja(v, 245000, 245400);
  hoja->AnadirItinerario(Itinerario(10));
  hoja->AnadirGasto(Gasto(TipoGasto("PEAJE"), 1, 5));
  ASSERT_TRUE(hoja->AnadirCombus(Combus(a, 40, 1.25)).isEmpty());
  ASSERT_TRUE(hoja->AnadirCombus(Combus(b, 20, 1.25)).isEmpty());
  ASSERT_TRUE(hoja->Aceptar().hecho);
  ASSERT_EQ(Cantidad(a), 960);
  ASSERT_EQ(Cantidad(b), 480);
  const int r = hoja->Codigo();

  TEdicionHojaRuta borrar(ctx(), TModoEdicion::Eliminar, v, r);
  // A sheet opened for deletion refuses new lines; here Aceptar is what carries out the deletion.
  EXPECT_THROW(borrar.AnadirItinerario(Itinerario(1)), std::logic_error);
  ASSERT_TRUE(borrar.Aceptar().hecho);
  for (const char* tabla : {"ItinerariosRuta", "GastosRuta", "CombusRuta", "Combustible"}) {
    EXPECT_EQ(Contar(tabla, Donde("Cod_Ruta", r)), 0) << tabla;
  }
  EXPECT_EQ(Contar("HojasRuta"), 0);
  EXPECT_EQ(Contar("SaleCombus"), 0);
  // Each tank recovers what its own line took, 40 for A and 20 for B.
  EXPECT_EQ(Cantidad(a), 1000);
  EXPECT_EQ(Cantidad(b), 500);
  // The odometer is not wound back with the sheet; only the record of the last route is.
  EXPECT_EQ(Km(v), 245400);
  // The vehicle's last route steps back to where the deleted sheet began.
  EXPECT_EQ(Textos("UltimaRuta", "KM_FIN", Donde("Matricula", v)), std::vector<std::string>{"245000"});
}

TEST_F(HojaRutaTest, UnaHojaNuevaEmpiezaDondeAcaboLaUltimaRutaYSinRemolque) {
  const int v = Vehiculo("1234-BCD", 245000, {});
  const int t = Remolque("R-1234-BBC", 150000);
  const int servicio = Insertar("ServicioRuta", {{"SERVICIO", "LINEA 1"}});
  auto primera = NuevaHoja(v, 245000, 245400);
  primera->Datos().servicio = servicio;
  primera->Datos().s_servicio = QStringLiteral("LINEA 1");
  ASSERT_TRUE(primera->ElegirRemolque(t));
  ASSERT_TRUE(primera->Aceptar().hecho);

  TEdicionHojaRuta nueva(ctx(), TModoEdicion::Anadir, v);
  EXPECT_EQ(nueva.Datos().km_inicio, 245400);
  EXPECT_EQ(nueva.Datos().conductor, conductor_);
  EXPECT_EQ(nueva.Datos().servicio, servicio);
  EXPECT_EQ(nueva.Datos().s_servicio, QStringLiteral("LINEA 1"));
  // The last route's trailer is not offered.
  EXPECT_EQ(nueva.Datos().remolque, 0);
  EXPECT_TRUE(nueva.Datos().s_remolque.isEmpty());
  EXPECT_FALSE(nueva.Datos().km_ini_remol.has_value());
  nueva.Cancelar();

  // A last route that ended nowhere: the new sheet starts at the vehicle.
  for (const char* fin : {"Null", "0"}) {
    // Null and 0 both count as no reading. The update has no condition, which is enough here
    // because the test has a single vehicle.
    calc::TConsulta q(ctx(), TBase::Principal, {std::string("Update UltimaRuta Set Km_Fin = ") + fin});
    q.Ejecutar();
    TEdicionHojaRuta otra(ctx(), TModoEdicion::Anadir, v);
    EXPECT_EQ(otra.Datos().km_inicio, 245400) << fin;
    otra.Cancelar();
  }
}

TEST_F(HojaRutaTest, LasLineasDeItinerarioMuevenElFinalDeLaHoja) {
  const int v = Vehiculo("1234-BCD", 245000, {});
  const int t = Remolque("R-1234-BBC", 150000);
  auto hoja = NuevaHoja(v, 245000, 245400);
  ASSERT_TRUE(hoja->ElegirRemolque(t));
  // A new line proposes the sheet's readings.
  const TLineaItinerario propuesta = hoja->ItinerarioNuevo();
  EXPECT_EQ(propuesta.km_inicio, 245000);
  EXPECT_EQ(propuesta.km_fin, 245400);

  // Varies only the readings, so the sheet's end is the one thing that changes from line to line.
  const auto linea = [](int km0, int km1) {
    TLineaItinerario l = Itinerario(10);
    l.km_inicio = km0;
    l.km_fin = km1;
    return l;
  };
  // A line ending beyond the sheet pushes its end from 245400 to 245600, and the trailer follows
  // with 150000 + 600.
  hoja->AnadirItinerario(linea(245000, 245600));
  EXPECT_EQ(hoja->Datos().km_fin, 245600);
  EXPECT_EQ(hoja->Datos().km_fin_remol, 150600);
  // A second line gives the trailer its own distance, not the lines' sum; a
  // line ending before the sheet leaves the sheet's end.
  hoja->AnadirItinerario(linea(245100, 245300));
  // The line covers 200 km, so the trailer's end falls back to 150200 even though the sheet's end
  // stays.
  EXPECT_EQ(hoja->Datos().km_fin, 245600);
  EXPECT_EQ(hoja->Datos().km_fin_remol, 150200);
  // An edited line moves the vehicle's end only.
  const int editada = hoja->AnadirItinerario(linea(245600, 245650));
  // The trailer's end is worked out again from this line's 50 km, measured from its start of
  // 150000 and not from the previous 150200.
  EXPECT_EQ(hoja->Datos().km_fin_remol, 150050);
  hoja->EditarItinerario(editada, linea(245600, 245900));
  EXPECT_EQ(hoja->Datos().km_fin, 245900);
  EXPECT_EQ(hoja->Datos().km_fin_remol, 150050);

  ASSERT_TRUE(hoja->Aceptar().hecho);
  EXPECT_EQ(Num("HojasRuta", hoja->Codigo(), "KM_FIN"), 245900);
  // The distance is taken from the sheet's readings, 245900 - 245000 = 900, and not from the sum
  // of the lines.
  EXPECT_EQ(Num("HojasRuta", hoja->Codigo(), "RECORRIDO"), 900);
  EXPECT_EQ(Km(v), 245900);
  EXPECT_EQ(KmRemolque(t), 150050);
}

TEST_F(HojaRutaTest, BorrarLaUltimaHojaDejaLaUltimaRutaDondeEstaElVehiculo) {
  const int v = Vehiculo("1234-BCD", 239600, {});
  const int t = Remolque("R-1234-BBC", 150000);
  auto vieja = NuevaHoja(v, 239600, 240000, QDate(2026, 2, 1));
  ASSERT_TRUE(vieja->Aceptar().hecho);
  // The gap between 240000 and 245000 keeps the two sheets' readings apart, so the checks below
  // can tell which sheet a value came from.
  auto ultima = NuevaHoja(v, 245000, 245400, QDate(2026, 3, 1));
  ASSERT_TRUE(ultima->ElegirRemolque(t));
  ASSERT_TRUE(ultima->Aceptar().hecho);
  const std::string donde = Donde("Matricula", v);

  // An older sheet's deletion leaves the last route.
  {
    TEdicionHojaRuta borrar(ctx(), TModoEdicion::Eliminar, v, vieja->Codigo());
    ASSERT_TRUE(borrar.Aceptar().hecho);
  }
  EXPECT_EQ(Textos("UltimaRuta", "KM_FIN", donde), std::vector<std::string>{"245400"});
  EXPECT_EQ(Textos("UltimaRuta", "KM_INICIO", donde), std::vector<std::string>{"245000"});

  {
    TEdicionHojaRuta borrar(ctx(), TModoEdicion::Eliminar, v, ultima->Codigo());
    ASSERT_TRUE(borrar.Aceptar().hecho);
  }
  EXPECT_EQ(Km(v), 245400);
  // The last route now ends where the deleted sheet began, for vehicle and trailer alike. The
  // start fields are emptied, since no route lies behind these readings.
  EXPECT_EQ(Textos("UltimaRuta", "KM_FIN", donde), std::vector<std::string>{"245000"});
  EXPECT_EQ(Textos("UltimaRuta", "KM_INICIO", donde), std::vector<std::string>{""});
  EXPECT_EQ(Textos("UltimaRuta", "KM_FIN_REMOL", donde), std::vector<std::string>{"150000"});
  EXPECT_EQ(Textos("UltimaRuta", "KM_INI_REMOL", donde), std::vector<std::string>{""});
  TEdicionHojaRuta siguiente(ctx(), TModoEdicion::Anadir, v);
  // The proposal follows the last route and not the odometer, which still stands at 245400.
  EXPECT_EQ(siguiente.Datos().km_inicio, 245000);
  siguiente.Cancelar();
}

TEST_F(HojaRutaTest, LaFechaDeSalidaEsLaDeLlegadaHastaQueSeCambia) {
  const int v = Vehiculo("1234-BCD", 245000, {});
  TEdicionHojaRuta hoja(ctx(), TModoEdicion::Anadir, v);
  hoja.FijarFechaSale(QDate(2026, 3, 10));
  // Setting the departure date also fills the return date, so a one-day route needs no second
  // entry.
  EXPECT_EQ(hoja.Datos().fecha_llega, QDate(2026, 3, 10));
  EXPECT_TRUE(hoja.SalirFechaLlega().isEmpty());
  hoja.Datos().fecha_llega = QDate(2026, 3, 9);
  EXPECT_EQ(hoja.SalirFechaLlega(), QStringLiteral("La fecha de llagada es menor que la fecha de salida"));
  // An empty return date is accepted without a message, as there is nothing to compare with the
  // departure.
  hoja.Datos().fecha_llega = QDate();
  EXPECT_TRUE(hoja.SalirFechaLlega().isEmpty());
  // An incomplete departure date leaves the return date.
  hoja.Datos().fecha_llega = QDate(2026, 3, 12);
  hoja.FijarFechaSale(QDate());
  EXPECT_EQ(hoja.Datos().fecha_llega, QDate(2026, 3, 12));
  hoja.Cancelar();
}

TEST_F(HojaRutaTest, ComprobacionesDelCombustible) {
  const int a = Deposito("A", 30, 1.25, 0.0);
  const int v = Vehiculo("1234-BCD", 245000, {{1, true, a}});
  auto hoja = NuevaHoja(v, 245000, 245400);
  const QString mayor = QString::fromUtf8(fuel::kCantidadMayorExistencias);
  EXPECT_EQ(hoja->AnadirCombus(Combus(a, 40, 1.25)), mayor);
  // A quantity of 0 is turned down with the same message as one above the stock.
  EXPECT_EQ(hoja->AnadirCombus(Combus(a, 0, 1.25)), mayor);
  EXPECT_TRUE(hoja->AnadirCombus(Combus(0, 400, 1.25)).isEmpty());  // outside pump: no test
  int linea = 0;
  ASSERT_TRUE(hoja->AnadirCombus(Combus(a, 20, 1.25), &linea).isEmpty());
  // Editing on the same tank tests only the increase (the tank still holds 30).
  EXPECT_TRUE(hoja->EditarCombus(linea, Combus(a, 20, 1.25)).isEmpty());
  // The line grows from 20 to 45, and the increase of 25 fits in the 30 of the tank. Going on to
  // 80 would need 35 more and is refused.
  EXPECT_TRUE(hoja->EditarCombus(linea, Combus(a, 45, 1.25)).isEmpty());
  EXPECT_EQ(hoja->EditarCombus(linea, Combus(a, 80, 1.25)), mayor);
  // The refused lines left no rows: only the outside pump line and the edited one are there.
  EXPECT_EQ(Contar("CombusRuta"), 2);

  // Vouchers: one already in the same column of a refuelling record is refused;
  // an empty voucher matches nothing.
  estado().Config.Vales_Combus = true;
  Insertar("Combustible", {{"MATRICULA", v}, {"S_FORMA_PAGO1", "V-77"}});
  // A record with an empty voucher already exists, so a plain comparison of texts would match the
  // line that is added without a voucher below.
  Insertar("Combustible", {{"MATRICULA", v}, {"S_FORMA_PAGO1", ""}});
  // 400 is far above the tank's 30, so the quantity message would appear if stock were still
  // tested in this mode.
  TLineaCombusRuta vale = Combus(a, 400, 1.25);
  vale.s_forma_pago = QStringLiteral("V-77");
  EXPECT_EQ(hoja->AnadirCombus(vale), QString::fromUtf8(fuel::kValeRepetido));
  vale.s_forma_pago.clear();
  EXPECT_TRUE(hoja->AnadirCombus(vale).isEmpty());  // no stock test in vouchers mode
}

}  // namespace
}  // namespace routes::testing
