// The breakdown tests' small world: a vehicle, a workshop, tax and discount
// rates, breakdown groups, an article in the warehouse, and lines staged in
// an open breakdown through the line dialogs' own controllers (the kit's
// labour and external-work lines, the shared material-line editor).
#pragma once

#include <string>
#include <vector>

#include "app/breakdowns/editor_averias.h"
#include "app/breakdowns/lineas_averias.h"
#include "app/kit/linea_mano_obra.h"
#include "app/kit/linea_trabajo_externo.h"
#include "app/purchasing/linea_material.h"
#include "app/warehouse/moneda.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/calc/calc_fixture.h"

namespace averias::testing {

using calc::testing::TFila;

// Base of the breakdown tests. SetUp stores the common records and keeps their codes in members. A
// test then stages lines in an open editor, or calls Ejemplo for a stored breakdown and Cerrar to
// give it an exit date, and uses the counters at the end to see what an edit left behind.
class AveriasTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    // The base goes first: the folder and the database used below come from it.
    CalcTest::SetUp();
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
    estado().Derechos = {true, true, true};
    estado2().Derechos = estado().Derechos;
    // The two workstations share rights and settings but not their program folder.
    estado().CarpetaPrograma = QString::fromStdString(carpeta_ + "/puesto1");
    estado2().CarpetaPrograma = QString::fromStdString(carpeta_ + "/puesto2");
    estado().Config.Almacen_Repu = estado2().Config.Almacen_Repu = true;
    taller_ = Insertar("Talleres", {{"TALLER", "TALLER NORTE"}});
    iva10_ = Insertar("Impuestos", {{"IMPUESTOS", 10.0}});
    iva21_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    dto5_ = Insertar("Descuentos", {{"DESCUENTO", 5.0}});
    dto10_ = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
    motor_ = Insertar("GrupoAverias", {{"GRUPO", "MOTOR"}});
    frenos_ = Insertar("GrupoAverias", {{"GRUPO", "FRENOS"}});
    // Ten units in stock at a price of 10, the starting point for checks on what a breakdown takes
    // out.
    a_ = Insertar("StockRep", {{"ARTICULO", "FILTRO A"}, {"CANTIDAD", 10.0}, {"PRECIO", 10.0}});
    v_ = Vehiculo("1234-ABC", 100000);
  }
  void TearDown() override {
    // Undone before the base is torn down, because the log path lies inside the test's own folder.
    common::tExcepcion::EstablecerRutaRegistro({});
    CalcTest::TearDown();
  }

  int Vehiculo(const std::string& matricula, int km, const std::string& estado_vehi = "0") {
    return Insertar("Matriculas", {{"MATRICULA", matricula}, {"CONTROL_MANTTO", 0}, {"KILOMETROS", km},
                                   {"COD_UNIDAD", "U-1"}, {"ESTADO_VEHI", estado_vehi},
                                   {"EMPRESA", 3}, {"S_EMPRESA", "TRANSPORTES SUR"}});
  }

  // ---- Lines through the dialogs' controllers
  int ManoObra(TEditorAverias& ed, double horas, double precio, double importe, int dto, int imp) {
    // The 1 adds a line and needs no line number; CambiarHoras passes 2 and the number of the line
    // to change.
    kit::TLineaManoObra l(ctx(), ed, DescripcionLineasAveria(TTipoLineasAveria::ManoObra), 1);
    l.Mostrar();
    l.Horas = horas;
    l.Precio = precio;
    l.Importe = importe;
    // Plays the user leaving the hours or price box, so it has to come after those values are set.
    l.SalirHorasPrecio();
    l.TipoDescuento = dto;
    l.TipoImpuesto = imp;
    EXPECT_TRUE(l.Aceptar());
    return l.Linea();
  }
  void CambiarHoras(TEditorAverias& ed, int linea, double horas) {
    kit::TLineaManoObra l(ctx(), ed, DescripcionLineasAveria(TTipoLineasAveria::ManoObra), 2, linea);
    l.Mostrar();
    l.Horas = horas;
    l.SalirHorasPrecio();
    EXPECT_TRUE(l.Aceptar());
  }
  // Returns the line filled in but not accepted, so a test can change its data or check a refusal
  // first. Pieza is the shortcut that also accepts it.
  std::unique_ptr<purchasing::TEdicionLineaMaterial> NuevaPieza(TEditorAverias& ed, int articulo, double cantidad) {
    auto l = std::make_unique<purchasing::TEdicionLineaMaterial>(
        ctx(), ed.Edicion(), purchasing::MiembroMaterial("RepuAverias"), purchasing::TModoEdicion::Anadir, 0,
        PadreRepuAverias(ctx(), ed));
    EXPECT_TRUE(l->ElegirArticulo(articulo));
    l->Datos().almacen = true;
    l->Datos().cantidad = warehouse::Moneda(cantidad);
    // Price, discount and tax are set after the article is chosen, so that choosing it cannot
    // overwrite them.
    l->Datos().precio = warehouse::Moneda(10);
    l->Datos().tipo_descuento = dto10_;
    l->Datos().tipo_impuesto = iva21_;
    return l;
  }
  int Pieza(TEditorAverias& ed, int articulo, double cantidad) {
    auto l = NuevaPieza(ed, articulo, cantidad);
    EXPECT_TRUE(l->Aceptar());
    // This shared line editor is built on the edition, not directly on the breakdown editor like
    // the kit's lines, so the breakdown editor is told of the change by hand.
    ed.LineaCambiada();
    return l->Linea();
  }
  void EliminarPieza(TEditorAverias& ed, int linea) {
    purchasing::TEdicionLineaMaterial l(ctx(), ed.Edicion(), purchasing::MiembroMaterial("RepuAverias"),
                                        purchasing::TModoEdicion::Eliminar, linea, PadreRepuAverias(ctx(), ed));
    EXPECT_TRUE(l.Aceptar());
    ed.LineaCambiada();
  }
  int TrabajoExterno(TEditorAverias& ed, double horas, double precio, double materiales) {
    kit::TLineaTrabajoExterno l(ctx(), ed, DescripcionLineasAveria(TTipoLineasAveria::TrabajoExterno), 1);
    l.Mostrar();
    l.ElegirTaller(taller_);
    l.HorasTaller = horas;
    l.PrecioHora = precio;
    l.TipoDesctoMob = dto5_;
    l.TipoImpuMob = iva21_;
    l.ImporteMat = materiales;
    // Labour and materials carry their own discount and tax: 5% and 21% for labour, no discount
    // and 10% for materials.
    l.TipoDesctoMat = 0;
    l.TipoImpuMat = iva10_;
    // "Aceptar" waits for the exit date (kept empty here, as before).
    EXPECT_FALSE(l.AceptarHabilitado());
    l.FechaFin = l.FechaIni;
    EXPECT_TRUE(l.AceptarHabilitado());
    // The date is cleared again before accepting. The button's state and Aceptar are separate
    // checks: the button waits for a date, while the call accepts the line without one.
    l.FechaFin = QDate();
    EXPECT_TRUE(l.Aceptar());
    return l.Linea();
  }

  // The breakdown of the commit example, left open (no exit date).
  int Ejemplo() {
    TEditorAverias ed(ctx(), 1, v_);
    ed.Mostrar();
    ed.Datos.FechaInicio = QDate(2026, 3, 1);
    ed.Datos.Kilometros = 101000;
    ed.Datos.NumPedido = "PED-2026-0001-A";
    ed.ElegirTaller(taller_);
    EXPECT_TRUE(ed.AnadirGrupo(motor_));
    // Labour is 7.5 hours at 20, which is 150 before its 10% discount. The part takes 2 of the 10
    // units in stock, 20 in all. The external work is 10 hours at 30, 300 before its 5%, plus 200
    // in materials.
    mano_ = ManoObra(ed, 7.5, 20, 0, dto10_, iva21_);
    pieza_ = Pieza(ed, a_, 2);
    externo_ = TrabajoExterno(ed, 10, 30, 200);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Averia();
  }
  // Closes a stored breakdown with an exit date; whether it was accepted.
  bool Cerrar(int averia, const QDate& salida) {
    // Mode 2 opens the stored breakdown again. The result is returned and not expected to be true,
    // so tests can also check a refused closing.
    TEditorAverias ed(ctx(), 2, v_, averia);
    ed.Mostrar();
    ed.Datos.FechaFin = salida;
    return ed.Aceptar();
  }

  // Adds up the rows of the four auxiliary tables in the local database; 0 means that no edit has
  // left rows there.
  int Journals() {
    int n = 0;
    for (const char* t : {"AuxRepuAver", "AuxHorasRepAver", "AuxRepExterna", "AuxGrupoAverReali"}) {
      n += Contar(t, "", calc::TBase::Local);
    }
    return n;
  }
  // The counterpart in the main tables: counts the lines that still carry one of the three action
  // marks.
  int Marcadas() {
    int n = 0;
    for (const char* t : {"RepuAverias", "HorasRepAver", "RepExterna", "GrupoAveriaRealizada"}) {
      n += Contar(t, "Where Accion = 'A' or Accion = 'M' or Accion = 'E'");
    }
    return n;
  }
  std::string EstadoVehiculo(int vehiculo) {
    const auto t = Textos("Matriculas", "ESTADO_VEHI", Donde("Codigo", vehiculo));
    // An unknown vehicle gives an empty text, which differs from the default state "0".
    return t.empty() ? std::string() : t.front();
  }
  static std::string Donde(const std::string& campo, int valor) {
    return "Where " + campo + " = " + std::to_string(valor);
  }

  int taller_ = 0, iva10_ = 0, iva21_ = 0, dto5_ = 0, dto10_ = 0, motor_ = 0, frenos_ = 0, a_ = 0, v_ = 0;
  // Filled in by Ejemplo and 0 until it has run.
  int mano_ = 0, pieza_ = 0, externo_ = 0;
};

}  // namespace averias::testing
