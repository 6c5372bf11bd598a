// The vehicle fuel page: tabs by the vehicle's fuel lines with their saved
// sort, the rows and consumption figures of the active line, the filter,
// the checks before the editor and the refresh after it.
#include "app/fuel/lista_combus_vehi.h"

#include <gtest/gtest.h>

#include "app/fuel/repostaje.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

class ListaCombusVehiTest : public CombusTest {
 protected:
  // All three rights are granted so that a refusal in a test comes from the condition it sets up.
  // ini_ is the settings file where the page keeps the sort of each tab and the filter.
  void SetUp() override {
    CombusTest::SetUp();
    ini_ = estado().RutaConfigIni();
    estado().Derechos.fCrear = estado().Derechos.fModificar = estado().Derechos.fEliminar = true;
  }

  // A refuelling on line n of vehicle v: date, km before/after, litres,
  // total, own tank (0: outside pump).
  int Repostaje(int v, int n, const QDate& fecha, int km0, int km1, double litros, double total, int deposito = 0,
                const std::string& s_deposito = {}) {
    // Columns such as KM_ACTUAL2 take the line number directly, while distance and total put an
    // underscore before it, as in RECORRIDO_2; hence the two suffixes.
    const std::string s = std::to_string(n);
    const std::string r = n == 1 ? "_1" : "_" + s;
    calc::testing::TFila fila = {{"MATRICULA", v},
                                 {"ORDEN_COMBUS" + s, n},
                                 {"COMBUSTIBLE" + s, gasoleo_},
                                 {"S_COMBUSTIBLE" + s, "GASOLEO"},
                                 {"FECHA" + s, calc::DiaMotor(fecha)},
                                 {"KM_ANTERIOR" + s, km0},
                                 {"KM_ACTUAL" + s, km1},
                                 {"RECORRIDO" + r, km1 - km0},
                                 {"CANTIDAD" + s, litros},
                                 {"TOTAL" + r, total},
                                 {"IMPORTE" + s, total},
                                 {"COMBUS_PROPIO" + s, deposito > 0},
                                 {"S_COMBUS_PROPIO" + s, deposito > 0 ? "SI" : "NO"}};
    // An outside pump leaves the tank columns unset, and the page then has no tank whose counter
    // it could show.
    if (deposito > 0) {
      fila.push_back({"DEPOSITO" + s, deposito});
      fila.push_back({"S_DEPOSITO" + s, s_deposito});
    }
    return Insertar("Combustible", fila);
  }

  // The codes keep the order of the page's rows, so comparing them checks the sort as well as the
  // selection.
  std::vector<int> Codigos(const TPaginaCombustible& p) const {
    std::vector<int> c;
    for (const TFilaCombus& f : p.Filas()) c.push_back(f.codigo);
    return c;
  }

  QString ini_;
  // The page publishes its texts, enabled actions and grid hints here, and the tests read them
  // back. Pages built in the same test share it, so it shows what the last one wrote.
  app::lists::TPageState estado_pagina_{"FormCombustible"};
};

TEST_F(ListaCombusVehiTest, FilasCifrasYContadorDeLaLineaActiva) {
  const int a = Deposito("A", 500, 1.25, 1500);
  const int v = Vehiculo("1234-BCD", 11000, {{1, true, a}});
  // The first row entered has the later date, so order by code and order by date give different
  // lists.
  const int r1 = Repostaje(v, 1, QDate(2025, 2, 1), 10000, 10400, 150, 187.5, a, "A");
  const int r2 = Repostaje(v, 1, QDate(2025, 1, 1), 10400, 11000, 200, 250);
  TPaginaCombustible p(ctx(), estado_pagina_, ini_);
  p.Mostrar(v);
  EXPECT_EQ(p.Linea(), 1);
  // No saved order: the table's order (by code), the last one current.
  EXPECT_EQ(Codigos(p), (std::vector<int>{r1, r2}));
  EXPECT_EQ(p.Actual(), r2);
  const TFilaCombus& f = p.Filas().front();
  EXPECT_EQ(f.textos[0], "GASOLEO");
  EXPECT_EQ(f.textos[1], "01/02/2025");
  EXPECT_EQ(f.textos[3], "10.400");
  EXPECT_EQ(f.textos[4], "400");
  EXPECT_EQ(f.textos[5], "150,00");
  EXPECT_EQ(f.textos[16], "SI");
  EXPECT_EQ(f.textos[17], "A");
  EXPECT_EQ(estado_pagina_.Texto("PnlNumRegCombus"), "2");
  // Both rows add up: 400 + 600 = 1000 km, 150 + 200 = 350 litres and 187.50 + 250 = 437.50. The
  // average is 350 / 1000 x 100 = 35 litres per 100 km.
  EXPECT_EQ(estado_pagina_.Texto("TotRecoKm"), "1.000");
  EXPECT_EQ(estado_pagina_.Texto("TotConsuKm"), "350,00");
  EXPECT_EQ(estado_pagina_.Texto("TotImporteKm"), "437,50");
  EXPECT_EQ(estado_pagina_.Texto("TotX100Km"), "35,00");
  EXPECT_TRUE(estado_pagina_.Texto("PnlInfo").startsWith(" Combustible - "));
  // The outside-pump refuelling shows no tank counter; the own tank's does.
  EXPECT_FALSE(p.ContadorDeposito().has_value());
  p.Seleccionar(r1);
  ASSERT_TRUE(p.ContadorDeposito().has_value());
  EXPECT_DOUBLE_EQ(*p.ContadorDeposito(), 1500);
  EXPECT_TRUE(estado_pagina_.AccionHabilitada("AccionEditar"));
  // Without a filter there is nothing to remove, so the action stays disabled while editing is
  // enabled.
  EXPECT_FALSE(estado_pagina_.AccionHabilitada("AccionEliminarFiltroCombus"));
}

TEST_F(ListaCombusVehiTest, PestanasDeLineasDosYTresConSuOrdenGuardado) {
  const int v = Vehiculo("2345-CDF", 5000, {{2, false, 0}, {3, false, 0}});
  // The later refuelling is entered first, so order by code would list it first; only the saved
  // sort by date puts pronto ahead.
  const int tarde = Repostaje(v, 2, QDate(2025, 3, 1), 100, 200, 10, 12);
  const int pronto = Repostaje(v, 2, QDate(2025, 1, 1), 0, 100, 10, 12);
  {
    // The sort is saved before the page is built, and the block closes the ini object before the
    // page uses the same file.
    platform::TIniFile ini(ini_);
    ini.WriteString("CombusVehi", "OrdenIndice2", "Orden_Fecha2");
  }
  TPaginaCombustible p(ctx(), estado_pagina_, ini_);
  p.Mostrar(v);
  EXPECT_EQ(p.LineasCombus(), (std::array<int, 3>{0, 2, 3}));
  EXPECT_EQ(p.Pestanas().visible, (std::array<bool, 3>{false, true, true}));
  EXPECT_EQ(p.Activa(), 1);
  EXPECT_EQ(p.Orden(2), "Orden_Fecha2");
  EXPECT_EQ(Codigos(p), (std::vector<int>{pronto, tarde}));
  // The third tab has no refuelling; a hidden first tab cannot be chosen.
  p.CambiarPestana(2);
  EXPECT_EQ(p.Linea(), 3);
  EXPECT_TRUE(p.Filas().empty());
  // With no rows the total is an empty text, not "0".
  EXPECT_EQ(estado_pagina_.Texto("TotRecoKm"), "");
  p.CambiarPestana(0);
  EXPECT_EQ(p.Linea(), 3);
}

// The history twin is the program's page 77 while it is open and gives
// back the page it replaced when it closes; the live page is page 20.
TEST_F(ListaCombusVehiTest, ElHistoricoEsLaPagina77MientrasEstaAbierto) {
  // Showing vehicle 0, that is none, is enough to register the page as the current one.
  TPaginaCombustible vivo(ctx(), estado_pagina_, ini_);
  vivo.Mostrar(0);
  EXPECT_EQ(estado().PantallaActual, kPaginaCombustible);
  TPaginaCombustible historico(ctx(), estado_pagina_, ini_, true);
  historico.Mostrar(0);
  // The second Mostrar must not record page 77 as the one to go back to; otherwise Cerrar would
  // return to the history itself instead of the live page.
  historico.Mostrar(0);
  EXPECT_EQ(estado().PantallaActual, kPaginaHistoCombustible);
  historico.Cerrar();
  EXPECT_EQ(estado().PantallaActual, kPaginaCombustible);
}

TEST_F(ListaCombusVehiTest, OrdenPorTituloDeColumna) {
  // All three lines are in use, so every tab can be chosen and tab n holds line n + 1.
  const int v = Vehiculo("3456-DFG", 0, {{1, false, 0}, {2, false, 0}, {3, false, 0}});
  Repostaje(v, 2, QDate(2025, 3, 1), 0, 0, 10, 12);
  TPaginaCombustible p(ctx(), estado_pagina_, ini_);
  p.Mostrar(v);
  struct Caso {
    int pestana, columna;
    const char* clave;
    const char* indice;
  };
  // The order of the cases matters: the second expects to find the sort that the first left on the
  // same tab, since column 3 does not change it.
  const Caso casos[] = {
      {1, 1, "OrdenIndice2", "Orden_Fecha2"},     // "Fecha" of the second grid
      {1, 3, "OrdenIndice2", "Orden_Fecha2"},     // "Km. Actual": the index stays, the name is rewritten
      {2, 19, "OrdenIndice3", "Forma_Pago3"},     // "Forma de Pago" of the third grid
      {0, 17, "OrdenIndice1", "Orden_Deposito1"}  // "Depósito" of the first
  };
  for (const Caso& c : casos) {
    p.CambiarPestana(c.pestana);
    {
      platform::TIniFile ini(ini_);
      // Starting from "x", a match below can only come from what OrdenarPorColumna wrote. Column 3
      // starts from the index already in force.
      ini.WriteString("CombusVehi", c.clave, c.columna == 3 ? c.indice : "x");
    }
    p.OrdenarPorColumna(c.columna);
    EXPECT_EQ(p.Orden(c.pestana + 1), c.indice) << c.columna;
    // A new ini object reads the file again, so the check covers the stored sort and not only the
    // page's memory.
    const platform::TIniFile ini(ini_);
    EXPECT_EQ(ini.ReadString("CombusVehi", c.clave, {}), c.indice) << c.columna;
  }
}

TEST_F(ListaCombusVehiTest, FiltroYEliminarFiltro) {
  const int a = Deposito("A", 500, 1.25);
  const int b = Deposito("B", 500, 1.30);
  const int v = Vehiculo("1234-BCD", 0, {{1, true, a}});
  const int ra = Repostaje(v, 1, QDate(2025, 2, 1), 0, 0, 40, 50, a, "A");
  Repostaje(v, 1, QDate(2025, 2, 2), 0, 0, 30, 39, b, "B");
  TPaginaCombustible p(ctx(), estado_pagina_, ini_);
  p.Mostrar(v);
  EXPECT_EQ(p.Filas().size(), 2u);
  // Starting from the page's own filter changes the tank and leaves the other criteria as they
  // were.
  TFiltroCombusVehi f = p.Filtro();
  f.Deposito = a;
  // Saving and applying are separate steps: the saved copy is what the second page picks up, and
  // FiltroAceptado reloads the rows of the open one.
  GuardarFiltroCombusVehi(ini_, f);
  p.FiltroAceptado(f);
  EXPECT_EQ(Codigos(p), std::vector<int>{ra});
  EXPECT_TRUE(estado_pagina_.AccionHabilitada("AccionEliminarFiltroCombus"));
  EXPECT_TRUE(estado_pagina_.HintRejilla("GridCombus").contains("Filtro aplicado:"));
  // The saved filter applies at the next show.
  TPaginaCombustible otra(ctx(), estado_pagina_, ini_);
  otra.Mostrar(v);
  EXPECT_EQ(Codigos(otra), std::vector<int>{ra});
  // Removing the filter must also reset the saved copy, or the next page shown would apply it
  // again.
  otra.EliminarFiltro();
  EXPECT_EQ(otra.Filas().size(), 2u);
  EXPECT_FALSE(estado_pagina_.AccionHabilitada("AccionEliminarFiltroCombus"));
  const platform::TIniFile ini(ini_);
  // The default "x" tells a key that was written from one that is absent. Cleared codes are stored
  // as "0", and the start date as an empty text.
  for (const char* clave : {"Combustible", "Deposito", "Surtidor", "FormaPago", "ReposPor"})
    EXPECT_EQ(ini.ReadString("CombusVehi", clave, "x"), "0") << clave;
  EXPECT_EQ(ini.ReadString("CombusVehi", "FechaDel", "x"), "");
}

TEST_F(ListaCombusVehiTest, ComprobacionesAntesDelEditor) {
  // The recorder collects the messages in the order of the calls below; the indexes of m depend on
  // that order.
  common::TRespuestasSimuladas respuestas;
  const int sin = Vehiculo("9999-ZZZ", 0, {});
  TPaginaCombustible p(ctx(), estado_pagina_, ini_);
  p.Mostrar(sin);
  // A vehicle without fuel lines has no active tab, which is given as -1. Adding is refused for
  // lack of a fuel, and editing because there is no row.
  EXPECT_EQ(p.Activa(), -1);
  EXPECT_FALSE(p.PuedeAnadir());
  EXPECT_FALSE(p.PuedeEditar());
  const int v = Vehiculo("1234-BCD", 0, {{1, false, 0}});
  const int ruta = Repostaje(v, 1, QDate(2025, 2, 1), 0, 0, 40, 50);
  // A route code makes the refuelling belong to Rutas, so editing and deleting are refused here
  // even though both rights are granted.
  Cambiar("Combustible", ruta, {{"COD_RUTA", 3}});
  p.Mostrar(v);
  EXPECT_FALSE(p.PuedeEditar());
  EXPECT_FALSE(p.PuedeEliminar());
  // The right is withdrawn last, so that this refusal comes from the missing right: the vehicle
  // now has a fuel line.
  estado().Derechos.fCrear = false;
  EXPECT_FALSE(p.PuedeAnadir());
  const auto& m = respuestas.Mostrados();
  // Five refused calls give one message each: two for the first vehicle and three for the second.
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].texto,
            "Debe definir el/los combustible/s que usa el Vehículo VOLVO FH 9999-ZZZ para que la aplicación funcione "
            "correctamente.");
  EXPECT_EQ(m[1].titulo, "Error al editar Combustible.");
  EXPECT_EQ(m[1].texto, "La base de datos de Combustible está vacía.");
  EXPECT_TRUE(m[2].texto.startsWith("Este registro debe EDITARLO desde Rutas"));
  EXPECT_TRUE(m[3].texto.startsWith("Este registro debe ELIMINARLO desde Rutas"));
  EXPECT_EQ(m[4].texto, common::MensajeSinDerechos(estado().sUsuario));
}

TEST_F(ListaCombusVehiTest, TrasAnadirElVehiculoSubeYElNuevoQuedaActual) {
  common::TRespuestasSimuladas respuestas;
  const int a = Deposito("A", 100, 1.25, 1500);
  const int v = Vehiculo("1111-AAA", 10000, {{1, true, a}});
  const int viejo = Repostaje(v, 1, QDate(2026, 1, 1), 9000, 10000, 10, 12);
  TPaginaCombustible p(ctx(), estado_pagina_, ini_);
  p.Mostrar(v);
  TEdicionCombustible ed(ctx(), TModoEdicion::Anadir, v, p.Activa());
  ed.Datos().km_actual = 10400;
  // The handlers for leaving a field are called by hand after each value is set, and before
  // Aceptar, as there is no form to trigger them.
  ed.SalirKmActual();
  ed.Datos().cantidad = 40;
  ed.SalirCantidad();
  ASSERT_TRUE(ed.Aceptar());
  // The page reloads and selects the code it is given. The 1 goes with an addition, and the 3
  // further down with a deletion.
  p.TrasEditor(1, ed.Codigo());
  EXPECT_EQ(Codigos(p), (std::vector<int>{viejo, ed.Codigo()}));
  EXPECT_EQ(p.Actual(), ed.Codigo());
  EXPECT_DOUBLE_EQ(Num("Matriculas", v, "KILOMETROS"), 10400);
  ASSERT_TRUE(p.ContadorDeposito().has_value());
  // The page shows the counter after the issue: 1500 + 40 litres = 1540.
  EXPECT_DOUBLE_EQ(*p.ContadorDeposito(), 1540);
  // Deleting it leaves the older one current.
  TEdicionCombustible borrar(ctx(), TModoEdicion::Eliminar, v, p.Activa(), ed.Codigo());
  // Deleting asks for confirmation, and the queued 0 accepts it.
  respuestas.EnCola({0});
  ASSERT_TRUE(borrar.Aceptar());
  // The code passed no longer has a row, so the selection has to fall on one that remains.
  p.TrasEditor(3, ed.Codigo());
  EXPECT_EQ(Codigos(p), std::vector<int>{viejo});
  EXPECT_EQ(p.Actual(), viejo);
}

}  // namespace
}  // namespace fuel::testing
