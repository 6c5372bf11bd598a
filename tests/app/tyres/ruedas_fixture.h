// The tyre tests' small world: the positions catalogue (1 "DEL. IZQ.",
// 2 "DEL. DCHA."), a kilometre vehicle, tax and discount rates, an article
// in the warehouse, and jobs added through the editor with lines staged by
// the line dialogs' own controllers (the kit's labour line, the shared
// material-line editor).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "app/kit/linea_mano_obra.h"
#include "app/purchasing/linea_material.h"
#include "app/tyres/borrar_ruedas.h"
#include "app/tyres/editor_ruedas.h"
#include "app/tyres/lineas_ruedas.h"
#include "app/maintenance/historico_mantto.h"
#include "app/warehouse/moneda.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace ruedas::testing {

using calc::testing::TFila;

// Builds the small world the tyre tests share. SetUp runs after the base fixture's own, gives two
// workstations the same rights and warehouse setting, and seeds the catalogue, rates, stock and
// vehicle, whose codes stay in members for the tests to pass on. Jobs are not inserted as raw
// rows: Trabajo shows, fills and accepts a TEditorRuedas, while ManoObra and Pieza add lines to an
// editor that is already open.
class RuedasTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    // The log path is static and outlives the fixture, so TearDown has to clear it or a later test
    // would still point into this test's folder.
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
    estado().Derechos = {true, true, true};
    estado2().Derechos = estado().Derechos;
    // The two workstations get separate program folders, both under the test's own folder.
    estado().CarpetaPrograma = QString::fromStdString(carpeta_ + "/puesto1");
    estado2().CarpetaPrograma = QString::fromStdString(carpeta_ + "/puesto2");
    estado().Config.Almacen_Repu = estado2().Config.Almacen_Repu = true;
    Insertar("LocaNeu", {{"LOCALIZACION", "DEL. IZQ."}, {"NUM_ORDEN", 1}});
    Insertar("LocaNeu", {{"LOCALIZACION", "DEL. DCHA."}, {"NUM_ORDEN", 2}});
    iva21_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    dto10_ = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
    n_ = Insertar("StockRep", {{"ARTICULO", "NEUMATICO 315/80"}, {"CANTIDAD", 8.0}, {"PRECIO", 95.0}});
    v_ = Vehiculo("1234-BCD", 60000);
  }
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    CalcTest::TearDown();
  }

  // Stores no NUM_RUEDAS, so a test that adds positions must set the wheel count first.
  int Vehiculo(const std::string& matricula, int km) {
    return Insertar("Matriculas", {{"MATRICULA", matricula}, {"CONTROL_MANTTO", 0}, {"KILOMETROS", km},
                                   {"COD_UNIDAD", "U-1"}, {"S_MARCA", "VOLVO"}, {"S_MODELO", "FH"}});
  }

  // ---- Lines through the dialogs' controllers
  int ManoObra(TEditorRuedas& ed, double horas, double precio, int dto, int imp) {
    return ManoObra(ctx(), ed, horas, precio, dto, imp);
  }
  // Takes the context explicitly so that a line can also be staged from the second workstation;
  // the shorter overload uses the first. Returns the line number the controller assigned.
  int ManoObra(const calc::CalcContext& c, TEditorRuedas& ed, double horas, double precio, int dto, int imp) {
    kit::TLineaManoObra l(c, ed,
                          DescripcionLineasRueda(TTipoLineasRueda::ManoObra), 1);
    l.Mostrar();
    l.Horas = horas;
    l.Precio = precio;
    // Stands for leaving the hours and price fields, so it comes after both figures are set.
    l.SalirHorasPrecio();
    l.TipoDescuento = dto;
    l.TipoImpuesto = imp;
    EXPECT_TRUE(l.Aceptar());
    return l.Linea();
  }
  // Stages a material line of the given article at a fixed price of 95 and 21% tax, marked as
  // taken from the warehouse. Returns the line number.
  int Pieza(const calc::CalcContext& c, TEditorRuedas& ed, int articulo, double cantidad) {
    purchasing::TEdicionLineaMaterial l(c, ed.Edicion(), purchasing::MiembroMaterial("RepuRuedas"),
                                        purchasing::TModoEdicion::Anadir, 0, PadreRepuRuedas(c, ed));
    // The article is chosen first and the line's data are filled in afterwards, so the quantity
    // and price set here are the ones accepted.
    EXPECT_TRUE(l.ElegirArticulo(articulo));
    l.Datos().almacen = true;
    l.Datos().cantidad = warehouse::Moneda(cantidad);
    l.Datos().precio = warehouse::Moneda(95);
    l.Datos().tipo_impuesto = iva21_;
    EXPECT_TRUE(l.Aceptar());
    // The material controller works on ed.Edicion(), so the job editor is told of the change here;
    // ManoObra hands its controller the editor itself and needs no such call.
    ed.LineaCambiada();
    return l.Linea();
  }

  // A job added through the editor; its code (0 when not accepted).
  int Trabajo(int vehiculo, const QDate& fecha, int km, std::initializer_list<int> posiciones, const QString& notas,
              bool mano_obra = false) {
    TEditorRuedas ed(ctx(), 1, vehiculo);
    EXPECT_TRUE(ed.Mostrar());
    ed.Datos.Fecha = fecha;
    ed.Datos.Kilometros = km;
    ed.Datos.Observaciones = notas;
    for (int k : posiciones) ed.Marcar(k, true);
    // Two hours at 30, with the 10% discount and 21% tax rows from SetUp.
    if (mano_obra) ManoObra(ed, 2, 30, dto10_, iva21_);
    // A refused job is not a failure here: the caller gets 0 and decides what that means.
    return ed.Aceptar() ? ed.Rueda() : 0;
  }

  // Rows in the two local line journals together; 0 means that neither holds a staged line.
  int Journals() {
    return Contar("AuxRepuRuedas", "", calc::TBase::Local) + Contar("AuxHorasRepRuedas", "", calc::TBase::Local);
  }
  // Lines in the main tables that carry one of the four action marks; a null Accion matches none
  // of the comparisons and is not counted.
  int Marcadas() {
    int n = 0;
    for (const char* t : {"RepuRuedas", "HorasRepRuedas"}) {
      n += Contar(t, "Where Accion = 'A' or Accion = 'M' or Accion = 'E' or Accion = 'S'");
    }
    return n;
  }
  // A null field reads as false.
  bool Bool(const std::string& tabla, int codigo, const std::string& campo) {
    const engine::TValue v = Valor(tabla, codigo, campo);
    return !v.IsNull() && v.Boolean();
  }
  // Gives an empty string both for a missing row and for an empty field, so it cannot prove that a
  // row exists.
  std::string Texto(const std::string& tabla, int codigo, const std::string& campo) {
    const auto t = Textos(tabla, campo, Donde("Codigo", codigo));
    return t.empty() ? std::string() : t.front();
  }
  static std::string Donde(const std::string& campo, int valor) {
    return "Where " + campo + " = " + std::to_string(valor);
  }

  int iva21_ = 0, dto10_ = 0, n_ = 0, v_ = 0;
};

}  // namespace ruedas::testing
