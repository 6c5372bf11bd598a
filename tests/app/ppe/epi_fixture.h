// The protective-equipment tests' small world: two persons, two catalogue
// items, a 21 % tax, the warehouse on, articles with their stock, and
// helpers that store lines through the issue editor.
#pragma once

#include <string>
#include <vector>

#include "app/ppe/editor_epi.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace ppe::testing {

using calc::testing::TFila;

// Gives the equipment tests a fresh set of persons, catalogue items and settings before each test,
// and wraps the editor's add and edit in single calls. Its helpers go through TEditorEpi, not
// straight to the tables, so a stored line brings its stock change and issue rows with it. Tests
// then read the result with Stock, Cantidades and Salidas, the last two finding issue rows by the
// line's code. SetUp must run the base class first, as the inserts need its database.
class EpiTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    // Errors thrown on purpose are logged inside the test's own folder; TearDown clears the path
    // again.
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
    estado().Derechos = {true, true, true};
    estado2().Derechos = estado().Derechos;
    // Both workstations get the same options, so a difference between them comes from the data.
    for (app::shell::TEstadoPrograma* e : {&estado(), &estado2()}) {
      e->Config.Dias_Epi = 30;
      e->Config.Almacen_Repu = true;
    }
    iva21_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    juan_ = Persona("JUAN PÉREZ GÓMEZ", "12345678Z", "");
    ana_ = Persona("ANA RUIZ", "", "X1234567");
    // One year of life and taxed; the boots below last six months and have no tax.
    guantes_ = Insertar("EquiposEpi", {{"EQUIPO", "GUANTES DE TRABAJO"}, {"VIDA", 1}, {"TIEMPO", "A"},
                                       {"PRECIO", 12.5}, {"TIPO_IMPUESTO", iva21_}});
    botas_ = Insertar("EquiposEpi", {{"EQUIPO", "BOTAS DE SEGURIDAD"}, {"VIDA", 6}, {"TIEMPO", "M"},
                                     {"PRECIO", 7.5}});
  }
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    CalcTest::TearDown();
  }

  int Persona(const std::string& nombre, const std::string& nif, const std::string& pasaporte) {
    return Insertar("Conductores", {{"CONDUCTOR", nombre}, {"NIF", nif}, {"PASAPORTE", pasaporte}, {"EMPRESA", 1},
                                    {"S_EMPRESA", "TRANSPORTES SUR"}, {"ESTADO_PERSONA", "0"}});
  }
  // The default price and the 21 % tax make 2 units come to 25 plus 5.25.
  int Articulo(const std::string& nombre, double cantidad, double precio = 12.5) {
    return Insertar("StockRep", {{"ARTICULO", nombre}, {"CANTIDAD", cantidad}, {"PRECIO", precio},
                                 {"TIPO_IMPUESTO", iva21_}, {"GRUPO", 1}, {"S_GRUPO", "EPIS"}});
  }
  double Stock(int articulo) { return Num("StockRep", articulo, "CANTIDAD"); }

  // Adds a line through the editor; its code (0: refused).
  int AnadirLinea(const calc::CalcContext& c, int persona, bool almacen, int equipo, double cantidad,
                  const QDate& entrega = {}) {
    TEditorEpi ed(c, TModoEpi::Anadir, persona);
    ed.Mostrar();
    // The origin comes first, since it decides whether the code is looked up as an article or as a
    // catalogue item.
    ed.ElegirOrigen(almacen);
    if (almacen) {
      ed.ElegirArticulo(equipo);
    } else {
      ed.ElegirEquipo(equipo);
    }
    ed.Datos.cantidad = cantidad;
    // An empty date leaves the one the editor proposed.
    if (entrega.isValid()) ed.Datos.entrega = entrega;
    return ed.Aceptar() ? ed.Linea() : 0;
  }
  // Edits a warehouse line's article and quantity; whether it was saved.
  bool EditarLinea(int persona, int linea, int articulo, double cantidad) {
    TEditorEpi ed(ctx(), TModoEpi::Editar, persona, linea);
    ed.Mostrar();
    // Chosen again only when it changes, so a pure quantity edit keeps the line's article. The
    // quantity is set after the choice.
    if (articulo != ed.Datos.equipo) ed.ElegirArticulo(articulo);
    ed.Datos.cantidad = cantidad;
    return ed.Aceptar();
  }
  // The quantities of the line's issue rows.
  std::vector<double> Cantidades(int linea) {
    std::vector<double> v;
    // The row codes come back as text and are turned into numbers to read each quantity.
    for (const std::string& c : Textos("SalidaRep", "CODIGO", "Where Cod_Epi = " + std::to_string(linea))) {
      v.push_back(Num("SalidaRep", std::stoi(c), "CANTIDAD"));
    }
    return v;
  }
  std::vector<std::string> Salidas(const std::string& campo, int linea) {
    return Textos("SalidaRep", campo, "Where Cod_Epi = " + std::to_string(linea));
  }

  // Row codes, filled in by SetUp for each test.
  int iva21_ = 0, juan_ = 0, ana_ = 0, guantes_ = 0, botas_ = 0;
};

}  // namespace ppe::testing
