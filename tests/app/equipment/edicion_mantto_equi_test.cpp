// The equipment maintenance editor: Accept as one transaction (record with
// its totals, stock and issues, the machine's hours, next due, notices,
// commit), Cancel back to the state at opening, a failure injected inside
// Accept, two workstations adding at once, delete with its re-basing, the
// tasks and the line dialogs' checks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "app/equipment/edicion_mantto_equi.h"
#include "app/equipment/intervalos_equipo.h"
#include "app/equipment/lineas_averias_equi.h"
#include "app/equipment/lineas_mantto_equi.h"
#include "app/equipment/otras_tareas_mantto_equi.h"
#include "app/kit/linea_mano_obra.h"
#include "app/kit/lineas.h"
#include "app/lists/estado_pagina.h"
#include "app/maintenance/historico_mantto.h"
#include "app/maintenance/tareas_mantto.h"
#include "app/kit/linea_trabajo_externo.h"
#include "app/purchasing/linea_material.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

using calc::TBase;
using calc::testing::TFila;

// Drives the equipment maintenance editor against a test database with one machine, two warehouse
// articles and one task due every 6 months or 250 hours. The helpers fill records through the same
// dialogs a user would open, and the tests then read back totals, stock, machine hours and the
// next-due row. Lines and tasks are written at once with a mark in ACCION and noted in local
// journal tables; Accept clears both, and Cancel uses them to put everything back. Marcadas and
// Diarios count what is left of each, so zero from both means no edit is pending.
class EdicionManttoEquiTest : public EquiposTest {
 protected:
  void SetUp() override {
    // Today for the whole fixture, set before the base SetUp. New records are dated with it, and
    // next-due dates such as 2025-12-01 are counted from it.
    hoy_ = QDate(2025, 6, 2);
    EquiposTest::SetUp();
    common::tExcepcion::EstablecerRutaRegistro(QString::fromStdString(carpeta_ + "/errores.txt"));
    // Both workstations need the rights and the warehouse setting, because one test opens its
    // second editor on ctx2().
    for (auto* e : {&estado(), &estado2()}) {
      e->Derechos = {true, true, true};
      e->Config.Almacen_Repu = true;
    }
    taller_ = Insertar("Talleres", {{"TALLER", "TALLER NORTE"}});
    dto10_ = Insertar("Descuentos", {{"DESCUENTO", 10.0}});
    iva_ = Insertar("Impuestos", {{"IMPUESTOS", 21.0}});
    a_ = Insertar("StockRep", {{"ARTICULO", "FILTRO A"}, {"CANTIDAD", 10.0}, {"PRECIO", 12.5}});
    b_ = Insertar("StockRep", {{"ARTICULO", "FILTRO B"}, {"CANTIDAD", 5.0}, {"PRECIO", 4.0}});
    e_ = Maquina("E-0100", "0", 1200, 3, "MARCA", 4, "MODELO");
    Cambiar("Equipos1", e_, {{"COD_EQUIPO", "E-0100"}, {"S_TIPO_EQUI", "GRUPO"}});
    t1_ = Catalogo("TareasManttoEqui", "TAREA", "T1");
    engrase_ = Catalogo("OtrasTareasManttoEqui", "TAREA", "ENGRASE");
    // Adding the interval already creates the machine's next-due row for T1, with no maintenance
    // record behind it (COD_MANTTO 0). Tests rely on Prox(t1_) having a value before anything is
    // accepted.
    TIntervaloEqui i;
    i.Tarea = t1_;
    i.STarea = "T1";
    i.Meses = 6;
    i.Horas = 250;
    i.Alcance = 0;
    ASSERT_FALSE(AnadirIntervalo(ctx(), e_, i).empty());
  }
  void TearDown() override {
    common::tExcepcion::EstablecerRutaRegistro({});
    EquiposTest::TearDown();
  }

  static const kit::TDescripcionLineas& Desc(TTipoLineasManttoEqui tipo) { return DescripcionLineasManttoEqui(tipo); }
  static std::string DondeEqui(const std::string& campo, int valor) {
    return "Where " + campo + " = " + std::to_string(valor);
  }

  // Works through ctx(), so it only suits editors opened on the first workstation. `dto` and `imp`
  // are codes of the discount and tax rows, with 0 for none, and the result is the new line's
  // code.
  int ManoObra(TEditorManttoEqui& ed, double horas, double precio, int dto, int imp) {
    kit::TLineaManoObra l(ctx(), ed, Desc(TTipoLineasManttoEqui::ManoObra), 1);
    l.Mostrar();
    l.Horas = horas;
    l.Precio = precio;
    // Sets the amount from hours x price; this kind of line stores whatever amount is in the field
    // when it is accepted.
    l.SalirHorasPrecio();
    l.TipoDescuento = dto;
    l.TipoImpuesto = imp;
    EXPECT_TRUE(l.AceptarHabilitado());
    EXPECT_TRUE(l.Aceptar());
    return l.Linea();
  }
  // A parts line through the material-line editor (warehouse article, or
  // typed when `articulo` is 0).
  int Pieza(const calc::CalcContext& c, TEditorManttoEqui& ed, int articulo, double cantidad, double precio) {
    // Takes the context as a parameter, since the line has to be written through the same
    // workstation as its editor.
    purchasing::TEdicionLineaMaterial linea(c, ed.Edicion(), purchasing::MiembroMaterial("RepuManttoEqui"),
                                            purchasing::TModoEdicion::Anadir, 0,
                                            {kit::ClavesPadre(ed), kit::FechaLineaNueva(c, ed)});
    if (articulo > 0) {
      EXPECT_TRUE(linea.ElegirArticulo(articulo));
      // Only lines flagged as warehouse lines move stock; a typed line keeps the flag off and
      // needs its name filled in by hand.
      linea.Datos().almacen = true;
    } else {
      linea.Datos().almacen = false;
      linea.Datos().nombre = "TORNILLO";
    }
    linea.Datos().cantidad = warehouse::Moneda(cantidad);
    linea.Datos().precio = warehouse::Moneda(precio);
    linea.Datos().tipo_impuesto = iva_;
    EXPECT_TRUE(linea.Aceptar());
    // The material editor does not know `ed`, so without this call the record would not learn that
    // its lines changed.
    ed.LineaCambiada();
    return linea.Linea();
  }
  // `importe` counts only when hours and price are both 0. The exit date is left empty: that
  // disables the dialog's Accept button, but Aceptar called directly still stores the line.
  int TrabajoExterno(TEditorManttoEqui& ed, double horas, double precio, double importe, double materiales) {
    kit::TLineaTrabajoExterno l(ctx(), ed, Desc(TTipoLineasManttoEqui::TrabajoExterno), 1);
    l.Mostrar();
    l.HorasTaller = horas;
    l.PrecioHora = precio;
    l.ImporteMob = importe;
    l.ImporteMat = materiales;
    l.TipoImpuMob = l.TipoImpuMat = iva_;
    EXPECT_TRUE(l.Aceptar());
    return l.Linea();
  }

  // The record of the commit example: 1.250 h, TALLER NORTE, T1, labour
  // 4 h x 25,00 (10 %, 21 %), 2 of A (21 %), external work 3 h x 40,00
  // (21 %) with materials 50,00 (21 %).
  int Ejemplo() {
    // Mode 1 adds, 2 edits and 3 deletes, the last two with the record's code as a further
    // argument.
    TEditorManttoEqui ed(ctx(), 1, e_);
    ed.Mostrar();
    ed.Datos.Horas = 1250;
    ed.ElegirTaller(taller_);
    EXPECT_TRUE(ed.AnadirTarea(t1_));
    // The line codes are kept in members so that later tests can reopen the labour line and delete
    // the part line by code.
    mano_ = ManoObra(ed, 4, 25, dto10_, iva_);
    pieza_ = Pieza(ctx(), ed, a_, 2, 12.5);
    externo_ = TrabajoExterno(ed, 3, 40, 0, 50);
    EXPECT_TRUE(ed.AceptarHabilitado());
    EXPECT_TRUE(ed.Aceptar());
    // Read after Aceptar, because the code reserved on opening may be replaced when another
    // workstation has used it first.
    return ed.Registro();
  }
  // A record with hours and tasks only.
  int Sencillo(const QDate& fecha, double horas, const std::vector<int>& tareas) {
    TEditorManttoEqui ed(ctx(), 1, e_);
    ed.Mostrar();
    // Replaces the default date of today, which lets a test build an older record for the next-due
    // plan to fall back on.
    ed.Datos.Fecha = fecha;
    ed.Datos.Horas = horas;
    ed.ElegirTaller(taller_);
    for (int t : tareas) EXPECT_TRUE(ed.AnadirTarea(t));
    EXPECT_TRUE(ed.Aceptar());
    return ed.Registro();
  }

  // The machine's next-due row of a task.
  struct TProx {
    double horas = 0, horas_prox = 0;
    QDate fecha_prox;
    int mantto = 0;
  };
  // Returns nothing when the machine has no row for the task. More than one row is reported as a
  // failure, since a task should have a single next-due row per machine.
  std::optional<TProx> Prox(int tarea) {
    calc::TConsulta q(ctx(), TBase::Principal,
                      {"Select * Into Memory DbProxTest from ProxManttoEqui", "Where Cod_Equipo = :e and Tarea = :t"});
    q.Param("e").SetAsInteger(e_);
    q.Param("t").SetAsInteger(tarea);
    q.Abrir();
    if (q.q().IsEmpty()) return std::nullopt;
    EXPECT_EQ(q.q().RecordCount(), 1);
    return TProx{calc::Numero(q.Campo("HORAS")), calc::Numero(q.Campo("HORASPROXMANTTO")),
                 calc::Fecha(q.Campo("FECHAPROXMANTTO")), calc::Entero(q.Campo("COD_MANTTO"))};
  }
  // Adds up the five local journal tables, one for each kind of line or task. The rows are what
  // Cancel works from, so the sum must be 0 after either Accept or Cancel.
  int Diarios() {
    int n = 0;
    for (const char* t : {"AuxHorRepManttoEqui", "AuxRepuManttoEqui", "AuxRepExtManttoEqui", "AuxTarManEquiReali",
                          "AuxOtrasTarMttoEquiReali"}) {
      n += Contar(t, "", TBase::Local);
    }
    return n;
  }
  int Marcadas() {
    int n = 0;
    for (const char* t :
         {"HorRepManttoEqui", "RepuManttoEqui", "RepExtManttoEqui", "TareasMttoEquiRealizadas", "OtrasTarMttoEquiReali"}) {
      // A settled row has a blank mark, stored either as a space or as an empty string, and both
      // must be excluded; "A" and "M" are the marks of staged rows.
      n += Contar(t, "Where Accion <> ' ' and Accion <> ''");
    }
    return n;
  }
  // Tasks count as well as lines: the record made by Ejemplo gives 4, from one labour line, one
  // part, one external work and one task.
  int Lineas(int registro) {
    int n = 0;
    for (const char* t :
         {"HorRepManttoEqui", "RepuManttoEqui", "RepExtManttoEqui", "TareasMttoEquiRealizadas", "OtrasTarMttoEquiReali"}) {
      n += Contar(t, DondeEqui("Cod_Mantto", registro));
    }
    return n;
  }

  int taller_ = 0, dto10_ = 0, iva_ = 0, a_ = 0, b_ = 0, e_ = 0, t1_ = 0, engrase_ = 0;
  int mano_ = 0, pieza_ = 0, externo_ = 0;
};

TEST_F(EdicionManttoEquiTest, AcceptCommitsTotalsStockHoursNextDueAndNotices) {
  common::TRespuestasSimuladas respuestas;
  const int r = Ejemplo();
  // Labour is 100 less 10 % = 90, plus 21 % = 108.90, and external labour is 120 plus 21 % =
  // 145.20, so TOTAL_MOB is 254.10. Parts at 30.25 and external materials at 60.50 make TOTAL_MAT
  // 90.75. The sum is 344.85.
  EXPECT_NEAR(Num("ManttoEquipos", r, "TOTAL"), 344.85, 1e-9);
  EXPECT_NEAR(Num("ManttoEquipos", r, "TOTAL_MOB"), 254.10, 1e-9);
  EXPECT_NEAR(Num("ManttoEquipos", r, "TOTAL_MAT"), 90.75, 1e-9);
  EXPECT_EQ(Num("ManttoEquipos", r, "COD_EQUIPO"), e_);
  EXPECT_EQ(Textos("ManttoEquipos", "S_TALLER", DondeEqui("Codigo", r)), std::vector<std::string>{"TALLER NORTE"});
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  EXPECT_EQ(Contar("SalidaRep", DondeEqui("Cod_Mantto_Equi", r)), 1);
  // The record's 1250 hours replace the machine's 1200.
  EXPECT_EQ(Num("Equipos1", e_, "HORAS_TRABAJO"), 1250);
  const auto prox = Prox(t1_);
  ASSERT_TRUE(prox);
  EXPECT_EQ(prox->horas, 1250);
  // 1250 hours done plus the interval of 250.
  EXPECT_EQ(prox->horas_prox, 1500);
  // The six months work out as 182 days from 2 June, which gives 1 December and not the 2nd.
  EXPECT_EQ(prox->fecha_prox, QDate(2025, 12, 1));
  EXPECT_EQ(prox->mantto, r);
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Diarios(), 0);
  EXPECT_TRUE(estado().DialogoAceptado);
  // A plain Accept asks and warns about nothing, so any dialog captured is a failure.
  for (const auto& m : respuestas.Mostrados()) ADD_FAILURE() << m.titulo.toStdString() << ": " << m.texto.toStdString();
}

TEST_F(EdicionManttoEquiTest, CancelAfterEditingPutsEveryLineBack) {
  const int r = Ejemplo();
  const double total = Num("ManttoEquipos", r, "TOTAL");
  // Taken before editing, to compare with the count after Cancel; the edits below delete one line
  // and add two rows.
  const int lineas = Lineas(r);
  TEditorManttoEqui ed(ctx(), 2, e_, r);
  ed.Mostrar();
  EXPECT_FALSE(ed.AceptarHabilitado());
  common::TRespuestasSimuladas respuestas;
  {
    // Deleting needs only the line's code: the parent keys and the date for a new line are left
    // empty.
    purchasing::TEdicionLineaMaterial borrar(ctx(), ed.Edicion(), purchasing::MiembroMaterial("RepuManttoEqui"),
                                             purchasing::TModoEdicion::Eliminar, pieza_, {});
    // Answers Yes to the delete question of the line, not of the record.
    respuestas.EnCola({0});
    ASSERT_TRUE(borrar.Aceptar());
    ed.LineaCambiada();
  }
  ASSERT_TRUE(ed.AnadirOtraTarea(engrase_));
  EXPECT_EQ(Textos("OtrasTarMttoEquiReali", "ACCION", DondeEqui("Cod_Mantto", r)), std::vector<std::string>{"M"});
  {
    // Changes a line that was already saved, so Cancel has to restore old values here, not merely
    // remove a row.
    kit::TLineaManoObra mo(ctx(), ed, Desc(TTipoLineasManttoEqui::ManoObra), 2, mano_);
    mo.Mostrar();
    mo.Horas = 5;
    mo.SalirHorasPrecio();
    ASSERT_TRUE(mo.Aceptar());
  }
  ManoObra(ed, 1, 10, 0, iva_);
  EXPECT_TRUE(ed.AceptarHabilitado());
  respuestas.EnCola({0});  // Sí
  EXPECT_TRUE(ed.Cancelar());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea cancelar las modificaciones realizadas?");
  // The count alone would miss a wrong line put back, so the next checks look at the 4 hours, the
  // part, the task and the stock one by one.
  EXPECT_EQ(Lineas(r), lineas);
  EXPECT_EQ(Num("HorRepManttoEqui", mano_, "HORAS_TRABAJO"), 4);
  EXPECT_EQ(Contar("RepuManttoEqui", DondeEqui("Cod_Mantto", r)), 1);
  EXPECT_EQ(Contar("OtrasTarMttoEquiReali", DondeEqui("Cod_Mantto", r)), 0);
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  EXPECT_EQ(Contar("SalidaRep", DondeEqui("Cod_Mantto_Equi", r)), 1);
  EXPECT_EQ(Num("ManttoEquipos", r, "TOTAL"), total);
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Diarios(), 0);

  // Two part lines changed under one editor: Cancel gives each its own
  // quantity and stock back.
  const int filtro_a = std::stoi(Textos("RepuManttoEqui", "CODIGO", DondeEqui("Cod_Mantto", r)).at(0));
  int filtro_b = 0;
  {
    TEditorManttoEqui otro(ctx(), 2, e_, r);
    otro.Mostrar();
    // One unit of B leaves the warehouse when this editor accepts: 5 - 1 = 4.
    filtro_b = Pieza(ctx(), otro, b_, 1, 4);
    ASSERT_TRUE(otro.Aceptar());
  }
  ASSERT_EQ(Num("StockRep", b_, "CANTIDAD"), 4);
  TEditorManttoEqui dos(ctx(), 2, e_, r);
  dos.Mostrar();
  // A goes from 2 to 3 units and B from 1 to 2. The old quantities differ, so a Cancel that mixed
  // up the two lines would show in the checks.
  for (const auto& [linea, cantidad] : {std::pair{filtro_a, 3.0}, std::pair{filtro_b, 2.0}}) {
    purchasing::TEdicionLineaMaterial l(ctx(), dos.Edicion(), purchasing::MiembroMaterial("RepuManttoEqui"),
                                        purchasing::TModoEdicion::Editar, linea,
                                        {kit::ClavesPadre(dos), kit::FechaLineaNueva(ctx(), dos)});
    l.Datos().cantidad = warehouse::Moneda(cantidad);
    ASSERT_TRUE(l.Aceptar());
    dos.LineaCambiada();
  }
  respuestas.EnCola({0});  // Sí
  EXPECT_TRUE(dos.Cancelar());
  EXPECT_EQ(Num("RepuManttoEqui", filtro_a, "CANTIDAD"), 2);
  EXPECT_EQ(Num("RepuManttoEqui", filtro_b, "CANTIDAD"), 1);
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  EXPECT_EQ(Num("StockRep", b_, "CANTIDAD"), 4);
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Diarios(), 0);
}

TEST_F(EdicionManttoEquiTest, FailureInsideAcceptChangesNothingAndCancelRestores) {
  TEditorManttoEqui ed(ctx(), 1, e_);
  ed.Mostrar();
  ed.Datos.Horas = 1250;
  ed.ElegirTaller(taller_);
  ASSERT_TRUE(ed.AnadirTarea(t1_));
  ManoObra(ed, 4, 25, dto10_, iva_);
  Pieza(ctx(), ed, a_, 2, 12.5);
  // The plan as it stood when the interval was added. Staging the task must not have replaced it
  // for good, so each failed Accept is compared with it.
  const auto antes = Prox(t1_);
  ASSERT_TRUE(antes);
  for (const char* paso : {"registro", "stock", "horas", "proximo", "avisos"}) {
    SCOPED_TRACE(paso);
    // Throws when the named step reports. Each pass picks another step, so the rollback is tried
    // with more and more work already done.
    ed.TrasPaso = [paso](const std::string& p) {
      if (p == paso) throw std::runtime_error("falla");
    };
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(ed.Aceptar());
    // A new recorder is made in each pass, so exactly one message means the failure was reported
    // once.
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_TRUE(respuestas.Mostrados()[0].texto.startsWith("Error al AÑADIR registro."));
    EXPECT_FALSE(ed.Aceptado());
    EXPECT_EQ(Contar("ManttoEquipos"), 0);
    EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 10);
    EXPECT_EQ(Contar("SalidaRep"), 0);
    EXPECT_EQ(Num("Equipos1", e_, "HORAS_TRABAJO"), 1200);
    EXPECT_EQ(Prox(t1_)->horas_prox, antes->horas_prox);
    // The task, the labour line and the part are still staged, which is why Accept can be tried
    // again with the same editor.
    EXPECT_EQ(Marcadas(), 3);
  }
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  EXPECT_TRUE(ed.Cancelar());
  // The new record was never stored, but its lines were under its reserved code, and Cancelar has
  // to clear them from there.
  EXPECT_EQ(Lineas(ed.Registro()), 0);
  EXPECT_EQ(Diarios(), 0);
}

TEST_F(EdicionManttoEquiTest, TwoWorkstationsAddingForTwoMachinesKeepTheirOwnRows) {
  // Same make and model: the plan of T1 reaches both machines.
  const int e2 = Maquina("E-0200", "0", 100, 3, "MARCA", 4, "MODELO");
  TIntervaloEqui i;
  i.Tarea = t1_;
  i.STarea = "T1";
  i.Horas = 250;
  i.Alcance = 0;
  // This machine's interval has hours only, without months, and the machine starts from 100 hours.
  ASSERT_FALSE(AnadirIntervalo(ctx(), e2, i).empty());
  TEditorManttoEqui ed1(ctx(), 1, e_);
  TEditorManttoEqui ed2(ctx2(), 1, e2);
  ed1.Mostrar();
  ed2.Mostrar();
  ASSERT_EQ(ed1.Registro(), ed2.Registro());  // both reserved the same code
  for (auto* ed : {&ed1, &ed2}) ed->ElegirTaller(taller_);
  ASSERT_TRUE(ed1.AnadirOtraTarea(engrase_));
  // Without discount or tax, 4 x 25 = 100 is also the record's final total.
  ManoObra(ed1, 4, 25, 0, 0);
  {
    // Built by hand because the ManoObra helper writes through ctx(), which is the other
    // workstation.
    kit::TLineaManoObra l(ctx2(), ed2, Desc(TTipoLineasManttoEqui::ManoObra), 1);
    l.Mostrar();
    l.Horas = 1;
    l.Precio = 10;
    l.SalirHorasPrecio();
    ASSERT_TRUE(l.Aceptar());
  }
  ASSERT_TRUE(ed2.AnadirTarea(t1_));
  // Accepted while the other editor still has its rows under the same code, so every step must
  // select by machine as well as by record code.
  ASSERT_TRUE(ed1.Aceptar());
  // The other machine's task staged under the shared code did not move
  // this machine's plan.
  EXPECT_EQ(Prox(t1_)->mantto, 0);
  ASSERT_TRUE(ed2.Aceptar());
  // Only now do the codes differ; read before Aceptar, both would be the same number.
  const int r1 = ed1.Registro(), r2 = ed2.Registro();
  ASSERT_NE(r1, r2);
  // Filtering by machine too shows that each line followed its own record and did not merely end
  // up under some valid code.
  EXPECT_EQ(Contar("HorRepManttoEqui", DondeEqui("Cod_Mantto", r1) + " and Cod_Equipo = " + Cod(e_)), 1);
  EXPECT_EQ(Contar("HorRepManttoEqui", DondeEqui("Cod_Mantto", r2) + " and Cod_Equipo = " + Cod(e2)), 1);
  EXPECT_EQ(Contar("OtrasTarMttoEquiReali", DondeEqui("Cod_Mantto", r1) + " and Cod_Equipo = " + Cod(e_)), 1);
  EXPECT_EQ(Contar("TareasMttoEquiRealizadas", DondeEqui("Cod_Mantto", r2) + " and Cod_Equipo = " + Cod(e2)), 1);
  EXPECT_EQ(Prox(t1_)->mantto, 0);
  EXPECT_EQ(Contar("ProxManttoEqui", DondeEqui("Cod_Mantto", r2) + " and Cod_Equipo = " + Cod(e2)), 1);
  // Two rows each: a labour line and another task for the first machine, a labour line and T1 for
  // the second.
  EXPECT_EQ(Lineas(r1), 2);
  EXPECT_EQ(Lineas(r2), 2);
  EXPECT_EQ(Num("ManttoEquipos", r1, "TOTAL"), 100);
  EXPECT_EQ(Num("ManttoEquipos", r2, "TOTAL"), 10);
  EXPECT_EQ(Marcadas(), 0);
}

TEST_F(EdicionManttoEquiTest, DeleteReturnsWarehouseStockAndRebasesTheNextDue) {
  estado().Config.Horas_Equipos = 50;
  estado().Config.Dias_Mantto_Equi = 30;
  common::TRespuestasSimuladas respuestas;
  // The older record at 900 hours is the one the plan must return to once the newer one is
  // deleted.
  const int r1 = Sencillo(QDate(2025, 1, 10), 900, {t1_});
  const int r = [&] {
    TEditorManttoEqui ed(ctx(), 1, e_);
    ed.Mostrar();
    ed.Datos.Horas = 1250;
    ed.ElegirTaller(taller_);
    EXPECT_TRUE(ed.AnadirTarea(t1_));
    ManoObra(ed, 4, 25, dto10_, iva_);
    Pieza(ctx(), ed, a_, 2, 12.5);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Registro();
  }();
  {
    // A typed line of B added later: B never left the warehouse.
    TEditorManttoEqui ed(ctx(), 2, e_, r);
    ed.Mostrar();
    const int typed = Pieza(ctx(), ed, 0, 3, 4);
    // Written straight into the table to get a line that names article B but is not a warehouse
    // line. Deleting it must not add its 3 units to B's stock.
    Cambiar("RepuManttoEqui", typed, {{"COD_ARTICULO", b_}});
    ASSERT_TRUE(ed.Aceptar());
  }
  ASSERT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  ASSERT_EQ(Prox(t1_)->mantto, r);
  TEditorManttoEqui ed(ctx(), 3, e_, r);
  ed.Mostrar();
  // Checked before any answer is queued: neither the accepted records nor opening one for deletion
  // should have shown a dialog.
  for (const auto& m : respuestas.Mostrados()) ADD_FAILURE() << m.titulo.toStdString() << ": " << m.texto.toStdString();
  respuestas.EnCola({1});  // No: nothing happens
  EXPECT_FALSE(ed.Aceptar());
  EXPECT_EQ(Contar("ManttoEquipos"), 2);
  respuestas.EnCola({0});
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea ELIMINAR el registro actual?");
  // The two units of A come back, 8 + 2 = 10, while B stays at 5 because its line never took
  // stock.
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 10);
  EXPECT_EQ(Num("StockRep", b_, "CANTIDAD"), 5);
  EXPECT_EQ(Lineas(r), 0);
  EXPECT_EQ(Contar("ManttoEquipos"), 1);
  EXPECT_EQ(Contar("SalidaRep"), 0);
  const auto prox = Prox(t1_);
  ASSERT_TRUE(prox);
  // The plan falls back on the earlier record: 900 + 250 = 1150 hours, and 10 January plus 182
  // days is 11 July.
  EXPECT_EQ(prox->mantto, r1);
  EXPECT_EQ(prox->horas, 900);
  EXPECT_EQ(prox->horas_prox, 1150);
  EXPECT_EQ(prox->fecha_prox, QDate(2025, 7, 11));
  // Deleting a record does not wind the machine's hours back.
  EXPECT_EQ(Num("Equipos1", e_, "HORAS_TRABAJO"), 1250);
  // The due hours, 1150, are already behind the machine's 1250, while the due date is still 39
  // days away.
  EXPECT_EQ(Contar("QMttoPdteEqui", DondeEqui("Cod_Equipo", e_)), 1);
  EXPECT_EQ(Contar("QManttoEqui", DondeEqui("Cod_Equipo", e_)), 1);
}

TEST_F(EdicionManttoEquiTest, DeletingTheOnlyRecordOfATaskPlansItFromTodayAndAFailureKeepsAll) {
  const int r = Sencillo(QDate(2025, 5, 1), 1210, {t1_});
  ASSERT_EQ(Prox(t1_)->horas_prox, 1460);
  // The steps of a delete are not those of Accept: it also has "rebase", which plans the task
  // again without the deleted record.
  for (const char* paso : {"proximo", "stock", "registro", "rebase", "avisos"}) {
    SCOPED_TRACE(paso);
    // This function asks nothing and lets the exception out, so the test sees the failure directly
    // and not as a message.
    EXPECT_THROW(BorrarRegistroManttoEqui(ctx(), r,
                                          [paso](const std::string& p) {
                                            if (p == paso) throw std::runtime_error("falla");
                                          }),
                 std::runtime_error);
    EXPECT_EQ(Contar("ManttoEquipos"), 1);
    EXPECT_EQ(Lineas(r), 1);
    EXPECT_EQ(Prox(t1_)->mantto, r);
  }
  // Run without a hook, the delete goes through; the result must not be empty.
  ASSERT_FALSE(BorrarRegistroManttoEqui(ctx(), r).empty());
  const auto prox = Prox(t1_);
  ASSERT_TRUE(prox);
  // With no record left, COD_MANTTO returns to 0 and the plan starts from the machine itself: 1210
  // + 250 = 1460 hours, and today, 2 June, plus 182 days.
  EXPECT_EQ(prox->mantto, 0);
  EXPECT_EQ(prox->horas, 1210);  // the machine's hours stay
  EXPECT_EQ(prox->horas_prox, 1460);
  EXPECT_EQ(prox->fecha_prox, QDate(2025, 12, 1));
}

TEST_F(EdicionManttoEquiTest, TasksRefuseDuplicatesAndPendingTasksComeOncePerTask) {
  common::TRespuestasSimuladas respuestas;
  TEditorManttoEqui ed(ctx(), 1, e_);
  ed.Mostrar();
  EXPECT_EQ(ed.Titulo(), "Añadir Mantenimiento,  E-0100 / E-0100");
  EXPECT_FALSE(ed.AceptarHabilitado());  // no workshop
  ed.ElegirTaller(taller_);
  EXPECT_TRUE(ed.AceptarHabilitado());
  ed.Datos.Fecha = {};
  EXPECT_FALSE(ed.AceptarHabilitado());
  ed.Datos.Fecha = QDate(2025, 6, 2);
  ASSERT_TRUE(ed.AnadirTarea(t1_));
  // The refused call shows a message and stages nothing, which the sizes of both task lists
  // confirm below.
  EXPECT_FALSE(ed.AnadirTarea(t1_));
  ASSERT_TRUE(ed.AnadirOtraTarea(engrase_));
  EXPECT_FALSE(ed.AnadirOtraTarea(engrase_));
  // Two messages for four calls: the accepted additions are silent.
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "El Intervalo de Mantenimiento ya existe");
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "La Tarea de Mantenimiento ya existe");
  EXPECT_EQ(ed.Tareas().size(), 1u);
  EXPECT_EQ(ed.OtrasTareas().size(), 1u);
  respuestas.EnCola({0});
  // Escape behaves like Cancel here: after a Yes, the staged task and the other task are both
  // gone, with their journal rows.
  EXPECT_TRUE(ed.Escape());
  EXPECT_EQ(Lineas(ed.Registro()), 0);
  EXPECT_EQ(Diarios(), 0);

  // T1 pending by hours and by date: one task done, dated today, "A".
  Insertar("QMttoPdteEqui", {{"COD_EQUIPO", e_}, {"TAREA", t1_}, {"S_TAREA", "T1"}, {"ESTADO", "Faltan 10 Horas"}});
  Insertar("QMttoPdteEqui", {{"COD_EQUIPO", e_}, {"TAREA", t1_}, {"S_TAREA", "T1"}, {"ESTADO", "Caduca Hoy"}});
  // The code 0 with mode 1 means a new record; the last argument makes the editor start with the
  // machine's pending tasks. T1 is pending twice and must be added once.
  TEditorManttoEqui pdte(ctx(), 1, e_, 0, true);
  pdte.Mostrar();
  ASSERT_EQ(pdte.Tareas().size(), 1u);
  EXPECT_EQ(Textos("TareasMttoEquiRealizadas", "ACCION", DondeEqui("Cod_Mantto", pdte.Registro())),
            std::vector<std::string>{"A"});
}

// A maintenance labour line's amount is the amount typed, not hours x
// price; editing it leaves MODIFICADO as it was.
TEST_F(EdicionManttoEquiTest, LabourLineTakesTheTypedAmountAndAnEditIsNotFlagged) {
  int linea = 0, r = 0;
  {
    TEditorManttoEqui ed(ctx(), 1, e_);
    ed.Mostrar();
    ed.ElegirTaller(taller_);
    kit::TLineaManoObra l(ctx(), ed, Desc(TTipoLineasManttoEqui::ManoObra), 1);
    l.Mostrar();
    l.Horas = 2.5;
    l.Precio = 20;
    l.SalirHorasPrecio();
    // Leaving the fields proposes 2.5 x 20 = 50, and the amount typed over it afterwards is the
    // one kept.
    EXPECT_EQ(l.Importe, 50);
    l.Importe = 60;
    l.TipoImpuesto = iva_;
    ASSERT_TRUE(l.Aceptar());
    linea = l.Linea();
    ASSERT_TRUE(ed.Aceptar());
    r = ed.Registro();
  }
  EXPECT_NEAR(Num("HorRepManttoEqui", linea, "IMPORTE"), 60, 1e-9);
  // The tax follows the typed amount: 21 % of 60 is 12.60 and the total 72.60, where 50 would have
  // given 60.50.
  EXPECT_NEAR(Num("HorRepManttoEqui", linea, "IMPUESTOS"), 12.6, 1e-9);
  EXPECT_NEAR(Num("HorRepManttoEqui", linea, "TOTAL"), 72.6, 1e-9);

  TEditorManttoEqui ed(ctx(), 2, e_, r);
  ed.Mostrar();
  kit::TLineaManoObra l(ctx(), ed, Desc(TTipoLineasManttoEqui::ManoObra), 2, linea);
  l.Mostrar();
  // Only the notes change, which is enough to enable Accept and to mark the row "M" while
  // MODIFICADO stays false.
  l.Notas = "CAMBIO";
  ASSERT_TRUE(l.AceptarHabilitado());
  ASSERT_TRUE(l.Aceptar());
  EXPECT_FALSE(Valor("HorRepManttoEqui", linea, "MODIFICADO").Boolean());
  EXPECT_EQ(Valor("HorRepManttoEqui", linea, "ACCION").String(), "M");
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_FALSE(Valor("HorRepManttoEqui", linea, "MODIFICADO").Boolean());
  EXPECT_EQ(Valor("HorRepManttoEqui", linea, "NOTAS").String(), "CAMBIO");
}

// A labour line of a saved record: a new line takes the record's date;
// Continuar saves it (journalled "A") and starts another dated alike, which
// is never saved when its dialog is dropped; reopened unchanged a line
// cannot be accepted, another worker can (one without an hourly price
// clears the price and keeps the amount); a delete answered No journals
// nothing and keeps the line; the list's totals leave out the lines dated
// before the page's "Desde".
TEST_F(EdicionManttoEquiTest, LabourLineContinueEditDeleteAndTheListsDates) {
  const int ana = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"PRECIO_HORA", 30.0}});
  const int luis = Insertar("Conductores", {{"CONDUCTOR", "LUIS"}});
  // Dated more than a year before today, so a line that took today's date and not the record's
  // would be noticed.
  const int r = Sencillo(QDate(2024, 3, 5), 1000, {});
  TEditorManttoEqui ed(ctx(), 2, e_, r);
  ed.Mostrar();
  const auto& desc = Desc(TTipoLineasManttoEqui::ManoObra);
  kit::TLineaManoObra l(ctx(), ed, desc, 1);
  l.Mostrar();
  EXPECT_EQ(l.Fecha, QDate(2024, 3, 5));
  l.Horas = 2;
  // Choosing the worker brings the hourly price and works out the amount at once, 2 x 30 = 60,
  // without leaving the fields.
  l.ElegirOperario(ana);
  EXPECT_EQ(l.Importe, 60);
  // Saves the line and resets the same dialog object for another one, so the values read next
  // belong to the new empty line.
  ASSERT_TRUE(l.Continuar());
  EXPECT_EQ(l.Fecha, QDate(2024, 3, 5));
  EXPECT_EQ(l.Operario, 0);
  EXPECT_EQ(l.Horas, 0);
  EXPECT_FALSE(l.AceptarHabilitado());
  const std::string delRegistro = DondeEqui("Cod_Mantto", r);
  ASSERT_EQ(Contar("HorRepManttoEqui", delRegistro), 1);  // the dropped second line is not saved
  EXPECT_EQ(Textos("HorRepManttoEqui", "ACCION", delRegistro), std::vector<std::string>{"A"});
  EXPECT_EQ(Textos("AuxHorRepManttoEqui", "ACCION", "", TBase::Local), std::vector<std::string>{"A"});
  const int linea = mantto::CodigosDe(ctx(), "HorRepManttoEqui", delRegistro).at(0);

  kit::TLineaManoObra editar(ctx(), ed, desc, 2, linea);
  editar.Mostrar();
  EXPECT_FALSE(editar.AceptarHabilitado());
  editar.ElegirOperario(luis);
  EXPECT_TRUE(editar.AceptarHabilitado());
  EXPECT_EQ(editar.Precio, 0);
  // Luis has no hourly price, so the price drops to 0 but the 60 already there is not recalculated
  // to 0.
  EXPECT_EQ(editar.Importe, 60);

  // The journal already has the row of the added line, so the refused delete is checked against
  // this count and not against 0.
  const int diarios = Diarios();
  {
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({1});  // No
    kit::TLineaManoObra borrar(ctx(), ed, desc, 3, linea);
    borrar.Mostrar();
    EXPECT_FALSE(borrar.Aceptar());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea ELIMINAR el registro actual?");
  }
  EXPECT_EQ(Diarios(), diarios);
  EXPECT_EQ(Contar("HorRepManttoEqui", delRegistro), 1);

  // An older line (2 h x 10,00) and the page filtered from 01/03/2024.
  kit::TLineaManoObra vieja(ctx(), ed, desc, 1);
  vieja.Mostrar();
  vieja.Fecha = QDate(2024, 2, 1);
  vieja.Horas = 2;
  vieja.Precio = 10;
  vieja.SalirHorasPrecio();
  ASSERT_TRUE(vieja.Aceptar());
  app::lists::TPageState pagina;
  const QString ini = QString::fromStdString(carpeta_ + "/Config.ini");
  // An invalid date means no filter, so the first round gives the totals of both lines.
  for (const QDate& desde : {QDate(), QDate(2024, 3, 1)}) {
    SCOPED_TRACE(desde.toString().toStdString());
    kit::TListaLineas lista(ctx(), ed, desc, pagina, ini, desde);
    lista.Refrescar();
    // The date affects only the totals. Both lines stay listed, with 4 hours and 60 + 20 = 80
    // unfiltered, and 2 hours and 60 from 1 March.
    EXPECT_EQ(lista.Filas().size(), 2u);
    EXPECT_EQ(pagina.Texto("LblTotalHoras"), desde.isValid() ? "2,00" : "4,00");
    EXPECT_EQ(pagina.Texto("LblImporte"), desde.isValid() ? "60,00" : "80,00");
  }
}

// The other tasks' catalogue: a rename reaches the names stored on the
// tasks done, current and archived; an unchanged name cannot be accepted;
// opened from the editor it only adds; deleting a task takes its current
// done rows and leaves the archive.
TEST_F(EdicionManttoEquiTest, OtherTasksCatalogueRenamesDeletesAndOnlyAddsFromTheEditor) {
  const int lavado = Catalogo("OtrasTareasManttoEqui", "TAREA", "LAVADO");
  Insertar("OtrasTarMttoEquiReali", {{"COD_EQUIPO", e_}, {"TAREA", lavado}, {"S_TAREA", "LAVADO"}, {"COD_MANTTO", 2}});
  Insertar("OtrasTarMttoEquiReali", {{"COD_EQUIPO", e_}, {"TAREA", engrase_}, {"S_TAREA", "ENGRASE"}, {"COD_MANTTO", 2}});
  // The archive row shows the difference between the two operations: a rename reaches it, a delete
  // does not.
  Insertar("HistoOtrasTarMttoEquiReali",
           {{"COD_EQUIPO", e_}, {"TAREA", lavado}, {"S_TAREA", "LAVADO"}, {"COD_MANTTO", 3}});
  mantto::TListaTareasMantto lista(ctx(), false, CatalogoOtrasTareasManttoEqui());
  EXPECT_TRUE(lista.EditarHabilitado());
  EXPECT_FALSE(mantto::TListaTareasMantto::AceptarNombreHabilitado(2, "LAVADO", "LAVADO"));
  EXPECT_TRUE(mantto::TListaTareasMantto::AceptarNombreHabilitado(2, "LAVADO A MANO", "LAVADO"));
  // Typed in lower case and stored in capitals, on the catalogue's task and on the rows that
  // repeat its name.
  ASSERT_TRUE(lista.Renombrar(lavado, "lavado a mano"));
  EXPECT_EQ(Textos("OtrasTarMttoEquiReali", "S_TAREA"), (std::vector<std::string>{"LAVADO A MANO", "ENGRASE"}));
  EXPECT_EQ(Textos("HistoOtrasTarMttoEquiReali", "S_TAREA"), std::vector<std::string>{"LAVADO A MANO"});

  // The second argument says that the list was opened from the editor, which turns off editing and
  // deleting.
  const mantto::TListaTareasMantto desdeEditor(ctx(), true, CatalogoOtrasTareasManttoEqui());
  EXPECT_FALSE(desdeEditor.EditarHabilitado());
  EXPECT_FALSE(desdeEditor.EliminarHabilitado());

  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  ASSERT_TRUE(lista.EliminarUno(lavado));
  EXPECT_EQ(Textos("OtrasTarMttoEquiReali", "S_TAREA"), std::vector<std::string>{"ENGRASE"});
  EXPECT_EQ(Contar("HistoOtrasTarMttoEquiReali"), 1);
  EXPECT_EQ(Contar("OtrasTareasManttoEqui", DondeEqui("Codigo", lavado)), 0);
}

// Accept of a new record waits for its workshop (cleared again: waits);
// a task added to a new record is staged "A", an other task added to a
// record being edited "M" (journalled as added); an edit with nothing changed
// cannot be accepted, a task taken off or a line changed can.
TEST_F(EdicionManttoEquiTest, TasksAddedWhileEditingAreStagedAsChangesAndEnableAccept) {
  // Answers Yes to every dialog unless another answer has been queued, so only the No needs an
  // EnCola.
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  int r = 0;
  {
    TEditorManttoEqui ed(ctx(), 1, e_);
    ed.Mostrar();
    ed.ElegirTaller(taller_);
    EXPECT_TRUE(ed.AceptarHabilitado());
    ed.QuitarTaller();
    EXPECT_FALSE(ed.AceptarHabilitado());
    ed.ElegirTaller(taller_);
    ASSERT_TRUE(ed.AnadirTarea(t1_));
    EXPECT_EQ(Textos("TareasMttoEquiRealizadas", "ACCION", DondeEqui("Cod_Mantto", ed.Registro())),
              std::vector<std::string>{"A"});
    ASSERT_TRUE(ed.Aceptar());
    r = ed.Registro();
  }
  const std::string delRegistro = DondeEqui("Cod_Mantto", r);
  {
    TEditorManttoEqui ed(ctx(), 2, e_, r);
    ed.Mostrar();
    EXPECT_FALSE(ed.AceptarHabilitado());
    ASSERT_TRUE(ed.AnadirOtraTarea(engrase_));
    EXPECT_EQ(Textos("OtrasTarMttoEquiReali", "ACCION", delRegistro), std::vector<std::string>{"M"});
    // The journal keeps what Cancel undoes: a row added.
    EXPECT_EQ(Textos("AuxOtrasTarMttoEquiReali", "ACCION", "", TBase::Local), std::vector<std::string>{"A"});
    EXPECT_TRUE(ed.AceptarHabilitado());
    // No to the Cancel question: the window stays and so does the staged row.
    respuestas.EnCola({1});
    EXPECT_FALSE(ed.Cancelar());
    EXPECT_EQ(Textos("OtrasTarMttoEquiReali", "ACCION", delRegistro), std::vector<std::string>{"M"});
    // The queued No is used up, so the same question now gets the default Yes and the task is
    // removed.
    EXPECT_TRUE(ed.Cancelar());
  }
  EXPECT_EQ(Contar("OtrasTarMttoEquiReali", delRegistro), 0);
  {
    TEditorManttoEqui ed(ctx(), 2, e_, r);
    ed.Mostrar();
    ASSERT_EQ(ed.Tareas().size(), 1u);
    // The task belongs to a saved record, so the Cancelar that follows has to bring it back; the
    // next editor starts unchanged again.
    ASSERT_TRUE(ed.EliminarTarea(ed.Tareas()[0].Codigo));
    EXPECT_TRUE(ed.AceptarHabilitado());
    EXPECT_TRUE(ed.Cancelar());
  }
  {
    // Unchanged, Cancel closes without a question.
    TEditorManttoEqui ed(ctx(), 2, e_, r);
    ed.Mostrar();
    EXPECT_FALSE(ed.AceptarHabilitado());
    const std::size_t preguntas = respuestas.Mostrados().size();
    EXPECT_TRUE(ed.Cancelar());
    // The count of dialogs has not grown, so no question was asked.
    EXPECT_EQ(respuestas.Mostrados().size(), preguntas);
  }
  {
    TEditorManttoEqui ed(ctx(), 2, e_, r);
    ed.Mostrar();
    // Tells the editor of a change although no line was touched, which shows that this notice
    // alone enables Accept.
    ed.LineaCambiada();
    EXPECT_TRUE(ed.AceptarHabilitado());
  }
  EXPECT_EQ(Num("ManttoEquipos", r, "TOTAL"), 0);  // a record without lines
}

// Editing a record, a part line taken off alone gives its units back to
// the warehouse at Accept and its issue goes.
TEST_F(EdicionManttoEquiTest, APartLineDeletedAloneInAnEditReturnsItsStock) {
  common::TRespuestasSimuladas respuestas;
  const int r = Ejemplo();
  ASSERT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  TEditorManttoEqui ed(ctx(), 2, e_, r);
  ed.Mostrar();
  {
    purchasing::TEdicionLineaMaterial borrar(ctx(), ed.Edicion(), purchasing::MiembroMaterial("RepuManttoEqui"),
                                             purchasing::TModoEdicion::Eliminar, pieza_, {});
    respuestas.EnCola({0});
    ASSERT_TRUE(borrar.Aceptar());
    ed.LineaCambiada();
  }
  // Unlike the Cancel test, the deletion is confirmed here, so the stock goes to 8 + 2 = 10 and
  // the issue is removed.
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 10);
  EXPECT_EQ(Contar("SalidaRep", DondeEqui("Cod_Mantto_Equi", r)), 0);
  EXPECT_EQ(Contar("RepuManttoEqui", DondeEqui("Cod_Mantto", r)), 0);
  // Only the part's 30.25 leaves the total, which comes to 314.60.
  EXPECT_NEAR(Num("ManttoEquipos", r, "TOTAL"), 344.85 - 30.25, 1e-9);
  EXPECT_EQ(Diarios(), 0);
}

TEST_F(EdicionManttoEquiTest, LineDialogsAndListsChecks) {
  TEditorManttoEqui ed(ctx(), 1, e_);
  ed.Mostrar();
  ed.ElegirTaller(taller_);
  kit::TLineaManoObra mo(ctx(), ed, Desc(TTipoLineasManttoEqui::ManoObra), 1);
  mo.Mostrar();
  EXPECT_TRUE(mo.Fecha.isValid());
  EXPECT_EQ(mo.TipoImpuesto, 0);  // maintenance labour starts without a tax
  // The date is filled in, yet that is not enough for a maintenance labour line, whereas a
  // breakdown's labour line can be accepted with it alone.
  EXPECT_FALSE(mo.AceptarHabilitado());
  app::lists::TPageState pagina;
  const QString ini = QString::fromStdString(carpeta_ + "/Config.ini");
  kit::TListaLineas lista(ctx(), ed, Desc(TTipoLineasManttoEqui::ManoObra), pagina, ini);
  lista.Refrescar();
  common::TRespuestasSimuladas respuestas;
  // With no rows the list refuses to edit and explains why, and PuedeEditar shows that message
  // itself.
  EXPECT_FALSE(lista.PuedeEditar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Error al editar Horas Trabajadas.");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "La base de datos de Horas Trabajadas está vacía.");
  // Switching off the first right blocks adding. All three are put back afterwards for the checks
  // that follow.
  estado().Derechos = {false, true, true};
  EXPECT_FALSE(lista.PuedeAnadir());
  EXPECT_EQ(respuestas.Mostrados().back().titulo, "Atención");
  estado().Derechos = {true, true, true};

  // External labour: hours x price when both are above 0, the amount typed
  // only when both are 0.
  struct {
    double horas, precio, importe, esperado;
  } const casos[] = {{3, 40, 999, 120}, {0, 0, 80, 80}, {2, 0, 80, 0}};
  // 3 x 40 = 120 beats the 999 typed, and 0 and 0 let the typed 80 through. With 2 hours and no
  // price neither rule applies, so the amount is 0 and the typed 80 is ignored.
  for (const auto& c : casos) {
    kit::TLineaTrabajoExterno te(ctx(), ed, Desc(TTipoLineasManttoEqui::TrabajoExterno), 1);
    te.Mostrar();
    te.HorasTaller = c.horas;
    te.PrecioHora = c.precio;
    te.ImporteMob = c.importe;
    EXPECT_EQ(app::shell::Real(te.Importes().Mob.Importe), c.esperado);
  }
  // 10 % off and 21 % on a labour amount of 200.
  const app::shell::TLineMoney mob = ManoObraTrabajoExternoEqui(0, 0, 200, 10, 21);
  EXPECT_NEAR(app::shell::Real(mob.Descuento), 20, 1e-9);
  EXPECT_NEAR(app::shell::Real(mob.BaseImponible), 180, 1e-9);
  EXPECT_NEAR(app::shell::Real(mob.Impuestos), 37.8, 1e-9);
  EXPECT_NEAR(app::shell::Real(mob.Total), 217.8, 1e-9);
  // A new external-work line with its workshop, entry date and amount waits
  // for its exit date.
  kit::TLineaTrabajoExterno te(ctx(), ed, Desc(TTipoLineasManttoEqui::TrabajoExterno), 1);
  te.Mostrar();
  te.ElegirTaller(taller_);
  te.ImporteMob = 80;
  ASSERT_TRUE(te.FechaIni.isValid());
  EXPECT_FALSE(te.AceptarHabilitado());
  te.FechaFin = te.FechaIni;
  EXPECT_TRUE(te.AceptarHabilitado());
}

}  // namespace
}  // namespace equipos::testing
