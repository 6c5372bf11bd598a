// Tool allotment: a warehouse line through the vehicle's session (stock and
// issue at Accept), the renewal's journal row, the page's filter, amounts,
// order and action checks.
#include <gtest/gtest.h>

#include "app/purchasing/linea_material.h"
#include "app/vehicles/dotacion.h"
#include "platform/ini_file.h"
#include "tests/app/vehicles/lineas_fixture.h"

namespace vehicles::testing {
namespace {

using warehouse::TModoEdicion;

// Checks a vehicle's tool allotment from two sides: changes made through the vehicle's session,
// and the page that lists, filters, sorts and totals the lines. Most lines are stored directly, so
// a test begins with an empty journal and sees only what the code under test writes. The page
// reads its rows when shown, filtered, sorted or refreshed, and it keeps its filter and order in
// saved settings, which is why a second page can open with the order chosen in the first.
class DotacionTest : public LineasTest {
 protected:
  // Article 0 means a catalogue tool known only by its name; any other value is the code of a
  // warehouse article. The renewal test relies on the default date, 10 January 2026.
  int Linea(const char* herramienta, double cantidad, double precio, int articulo = 0,
            const engine::TValue& alta = Dia(2026, 1, 10)) {
    return Insertar("Dotacion", {{"MATRICULA", vehiculo_}, {"S_HERRAMIENTA", herramienta}, {"CANTIDAD", cantidad},
                                 {"PRECIO", precio}, {"HERRAMIENTA", articulo}, {"FECHA_ALTA", alta},
                                 {"ACCION", " "}});
  }
};

TEST_F(DotacionTest, AWarehouseLineIsIssuedAtAcceptThroughTheVehicleSession) {
  // Set before the line is created, as the test expects the allotment to draw on the spare parts
  // stock.
  estado().Config.Almacen_Repu = true;
  const int gato = Insertar("StockRep", {{"ARTICULO", "GATO"}, {"CANTIDAD", 10.0}, {"PRECIO", 40.0}});
  purchasing::TEdicionLineaMaterial ed(ctx(), *sesion_, purchasing::MiembroMaterial("Dotacion"),
                                       TModoEdicion::Anadir, 0, PadreDotacion(abierto_, hoy_));
  ASSERT_TRUE(ed.ElegirArticulo(gato));
  ed.Datos().cantidad = warehouse::Moneda(3);
  common::TRespuestasSimuladas r;
  ASSERT_TRUE(ed.Aceptar());
  const int linea = ed.Linea();
  EXPECT_EQ(Valor("Dotacion", linea, "S_MATRICULA").String(), "1234-BCD");
  EXPECT_EQ(Valor("Dotacion", linea, "S_TIPOVEHI").String(), "CAMION");
  // Accepting the line alone does not touch the stock, which still holds 10.
  EXPECT_EQ(Num("StockRep", gato, "CANTIDAD"), 10);

  // Accepting the whole document is what moves the stock, 10 - 3 = 7, and writes one issue tied to
  // the line by its code. It also clears the line's mark and empties the journal, so nothing is
  // left to cancel.
  purchasing::AceptarDocumento(ctx(), *sesion_);
  EXPECT_EQ(Num("StockRep", gato, "CANTIDAD"), 7);
  EXPECT_EQ(Contar("SalidaRep", " Where Cod_Dotacion = " + std::to_string(linea)), 1);
  EXPECT_EQ(Accion("Dotacion", linea), "");
  EXPECT_EQ(Diario("AuxDotacion"), 0);
}

TEST_F(DotacionTest, ARenewalJournalsTheLineAsItWasWithTheDateAndReason) {
  const int linea = Linea("LLAVE", 1, 12);
  TRenovacionDotacion ren(ctx(), *sesion_, linea);
  EXPECT_EQ(ren.fecha, hoy_);
  EXPECT_EQ(ren.Herramienta(), "LLAVE");
  // The date is already proposed as today, so only the reason is missing.
  EXPECT_FALSE(ren.PuedeAceptar());
  ren.motivo = "ROTA";
  // Caught only to print the underlying cause when the renewal fails.
  try {
    ASSERT_TRUE(ren.Aceptar());
  } catch (const calc::EErrorAceptar& e) {
    FAIL() << e.Causa();
  }
  EXPECT_EQ(Accion("Dotacion", linea), "R");
  // The line itself lives on with today as its new start date; the journal row below keeps the old
  // start, 10 January, and adds today as the end date with the reason.
  EXPECT_EQ(Valor("Dotacion", linea, "FECHA_ALTA").Float(), calc::DiaMotor(hoy_));
  ASSERT_EQ(Diario("AuxDotacion"), 1);
  const std::string r = " Where Accion = 'R' and Cod_Dotacion = " + std::to_string(linea);
  EXPECT_EQ(Primera("AuxDotacion", "FECHA_ALTA", r, calc::TBase::Local).Float(), Dia(2026, 1, 10).Float());
  EXPECT_EQ(Primera("AuxDotacion", "FECHA_BAJA", r, calc::TBase::Local).Float(), calc::DiaMotor(hoy_));
  EXPECT_EQ(Primera("AuxDotacion", "MOTIVO_BAJA", r, calc::TBase::Local).String(), "ROTA");
  EXPECT_TRUE(sesion_->HayCambios());
}

TEST_F(DotacionTest, TheFilterMatchesAnArticleByCodeAndACatalogueToolByName) {
  const int otro = Insertar("Matriculas", {{"MATRICULA", "2"}});
  Linea("GATO", 1, 40, 15, Dia(2026, 1, 5));
  Linea("LLAVE", 2, 6, 0, Dia(2026, 2, 5));
  Linea("LLAVE", 1, 6, 0, Dia(2026, 3, 5));
  // Same tool on another vehicle: it would raise the counts below if the page did not limit itself
  // to its own vehicle.
  Insertar("Dotacion", {{"MATRICULA", otro}, {"S_HERRAMIENTA", "LLAVE"}, {"HERRAMIENTA", 0}});
  // The lines hold article 0 and not this code, so a catalogue tool can be found only by its name.
  const int llave = Insertar("Herramientas", {{"HERRAMIENTA", "LLAVE"}});

  TPaginaDotacion pagina(ctx(), vehiculo_);
  pagina.Mostrar();
  EXPECT_EQ(pagina.Filas().size(), 3u);
  struct Caso {
    const char* nombre;
    TCriteriosDotacion c;
    size_t filas;
  };
  // An empty date leaves that end of the range open.
  const auto criterios = [](int articulo, int herramienta, const char* nombre, QDate desde, QDate hasta) {
    TCriteriosDotacion c;
    c.cod_articulo = articulo;
    c.cod_herramienta = herramienta;
    c.herramienta = nombre;
    c.desde = desde;
    c.hasta = hasta;
    return c;
  };
  // The last case runs from 6 January to 5 February: the GATO of 5 January falls out, the LLAVE of
  // 5 February stays because the end date is included, and the one of 5 March falls out, leaving
  // 1.
  const std::vector<Caso> casos = {
      {"article", criterios(15, 0, "", {}, {}), 1},
      {"catalogue tool", criterios(0, llave, "LLAVE", {}, {}), 2},
      {"tool and dates", criterios(0, llave, "LLAVE", {2026, 3, 1}, {}), 1},
      {"dates", criterios(0, 0, "", {2026, 1, 6}, {2026, 2, 5}), 1},
  };
  // All cases run on the same page, so each filter must replace the one before: the article case
  // leaves 1 row and the next one finds 2.
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    pagina.AplicarFiltro(caso.c);
    EXPECT_EQ(pagina.Filas().size(), caso.filas);
    EXPECT_TRUE(pagina.FiltroActivo());
  }
  pagina.EliminarFiltro();
  EXPECT_EQ(pagina.Filas().size(), 3u);
  EXPECT_FALSE(pagina.FiltroActivo());
  // Removing the filter also resets the saved criteria. The default "x" would give away a missing
  // key, so "0" and the empty date must really have been written.
  const platform::TIniFile ini(estado().RutaConfigIni());
  EXPECT_EQ(ini.ReadString("DotacionVehi", "CodArticulo", "x"), "0");
  EXPECT_EQ(ini.ReadString("DotacionVehi", "FechaDel", "x"), "");
}

// The filter's article picker lists the chosen family's articles of the
// stock choice, every article without a family; the article it returns
// becomes the criterion, and no choice (or a vanished article) changes
// nothing.
TEST_F(DotacionTest, TheArticlePickerFollowsTheFamilyAndTheStockChoice) {
  const auto stock = [](int familia, const char* existencias) {
    warehouse::TFiltroStock f;
    f.familia = familia;
    f.existencias = existencias;
    return f;
  };
  struct Caso {
    const char* nombre;
    int familia;
    const char* existencias;
    warehouse::TFiltroStock esperado;
  };
  // Without a family the stock choice is dropped and the result equals a default filter; with one,
  // both values are passed on as they are.
  const std::vector<Caso> casos = {
      {"no family: every article, whatever the stock choice", 0, "SI", {}},
      {"family with stock", 3, "SI", stock(3, "SI")},
      {"family without stock", 3, "NO", stock(3, "NO")},
      {"family, all", 3, "", stock(3, "")},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TCriteriosDotacion c;
    c.cod_familia = caso.familia;
    c.existencias = caso.existencias;
    EXPECT_EQ(FiltroArticuloDotacion(c), caso.esperado);
  }

  const int gato = Insertar("StockRep", {{"ARTICULO", "GATO HIDRAULICO"}, {"GRUPO", 3}});
  TCriteriosDotacion c;
  // Set beforehand to show that picking an article leaves the tool criterion alone.
  c.cod_herramienta = 7;
  EXPECT_FALSE(ElegirArticuloDotacion(ctx(), c, 0));         // nothing chosen
  EXPECT_FALSE(ElegirArticuloDotacion(ctx(), c, gato + 99));  // gone meanwhile
  EXPECT_EQ(c.cod_articulo, 0);
  EXPECT_TRUE(c.articulo.isEmpty());
  ASSERT_TRUE(ElegirArticuloDotacion(ctx(), c, gato));
  EXPECT_EQ(c.cod_articulo, gato);
  EXPECT_EQ(c.articulo, "GATO HIDRAULICO");
  EXPECT_EQ(c.cod_herramienta, 7);
}

TEST_F(DotacionTest, TheGridAmountsAndTheSavedOrder) {
  const int desc = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
  const int iva = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
  // 2 x 10 = 20, less 10% is a base of 18; 21% of that is 3.78 tax, for a total of 21.78.
  const int dos = Linea("ZAPATAS", 2, 10, 0, Dia(2026, 2, 1));
  // The line stores the codes of the discount and the tax, so the page has to look up the rates.
  Cambiar("Dotacion", dos, {{"TIPO_DESCUENTO", desc}, {"TIPO_IMPUESTO", iva}});
  Linea("ALICATES", 0, 5, 0, Dia(2026, 1, 1));
  Linea("BOTIQUIN", 0, 0, 0, Dia(2026, 3, 1));

  TPaginaDotacion pagina(ctx(), vehiculo_);
  pagina.Mostrar();
  // By name the rows come as ALICATES, BOTIQUIN, ZAPATAS; by date ZAPATAS would be second, so the
  // positions below tell the two orders apart.
  pagina.OrdenarPorColumna("Herramientas");
  ASSERT_EQ(pagina.Filas().size(), 3u);
  const TFilaDotacion& alicates = pagina.Filas()[0];
  const TFilaDotacion& botiquin = pagina.Filas()[1];
  const TFilaDotacion& zapatas = pagina.Filas()[2];
  EXPECT_EQ(alicates.herramienta, "ALICATES");
  EXPECT_DOUBLE_EQ(alicates.base, 5);  // no quantity: the price
  EXPECT_DOUBLE_EQ(botiquin.total, 0);
  EXPECT_DOUBLE_EQ(zapatas.base, 18);
  EXPECT_DOUBLE_EQ(zapatas.tipo_impuesto, 21);
  EXPECT_NEAR(zapatas.impuestos, 3.78, 1e-9);
  EXPECT_NEAR(zapatas.total, 21.78, 1e-9);

  // The order chosen is the one the next vehicle's page opens with.
  TPaginaDotacion otra(ctx(), vehiculo_);
  otra.Mostrar();
  EXPECT_EQ(otra.Indice(), "Orden_Herra");
  otra.OrdenarPorColumna("Fecha Alta");
  // ALICATES comes first by date as well as by name, so this row alone does not prove the change;
  // the index checked below does.
  EXPECT_EQ(otra.Filas().front().herramienta, "ALICATES");
  // Sorting by quantity is not offered: the call leaves the date order in force.
  otra.OrdenarPorColumna("Cantidad");
  EXPECT_EQ(otra.Indice(), "Orden_Fecha");
}

TEST_F(DotacionTest, ActionsCheckRightsAndLines) {
  TPaginaDotacion pagina(ctx(), vehiculo_);
  pagina.Mostrar();
  common::TRespuestasSimuladas r;
  using A = TPaginaDotacion::TAccion;
  // Adding needs no existing line, while the other three are refused on an empty page, each with
  // its own message.
  EXPECT_TRUE(pagina.PuedeEjecutar(A::Anadir));
  EXPECT_FALSE(pagina.PuedeEjecutar(A::Editar));
  EXPECT_FALSE(pagina.PuedeEjecutar(A::Renovar));
  EXPECT_FALSE(pagina.PuedeEjecutar(A::Acta));
  ASSERT_EQ(r.Mostrados().size(), 3u);
  EXPECT_EQ(r.Mostrados()[0].titulo, "Error al editar Dotación.");
  EXPECT_EQ(r.Mostrados()[1].titulo, "Error al Renovar Dotación.");
  EXPECT_EQ(r.Mostrados()[2].texto, "No hay datos para confeccionar el Acta");

  Linea("LLAVE", 1, 1);
  // The line was stored without going through the page, which has to read its rows again before it
  // sees it.
  pagina.Refrescar();
  EXPECT_TRUE(pagina.PuedeEjecutar(A::Eliminar));
  // The right is looked up at each check, so withdrawing it takes effect without a refresh. A line
  // is present, so the refusal can only come from the right.
  estado().Derechos.fEliminar = false;
  EXPECT_FALSE(pagina.PuedeEjecutar(A::Eliminar));
  EXPECT_TRUE(r.Mostrados().back().texto.startsWith("Operación no permitida a ADMIN"));
}

}  // namespace
}  // namespace vehicles::testing
