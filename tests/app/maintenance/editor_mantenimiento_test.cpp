// The maintenance record editor: Accept as one transaction (record, stock,
// issues, counters, next due, notices, commit), Cancel back to the state at
// opening, delete with its re-basing, and two workstations adding at once.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/calc/prox_mantto_vehiculo.h"
#include "app/maintenance/editor_mantenimiento.h"
#include "tests/app/maintenance/mantto_fixture.h"

namespace mantto::testing {
namespace {

using calc::TBase;

// Common starting point: a vehicle counted in kilometres at 100000, ten units of one article in
// stock, and two planned tasks, ACEITE due at 115000 and FILTROS at 130000. The expected figures
// in the tests are derived from these, so changing one here moves many of them.
class EditorManttoTest : public ManttoTest {
 protected:
  void SetUp() override {
    ManttoTest::SetUp();
    estado().Config.Almacen_Repu = true;
    v_ = Vehiculo("1234-ABC", 0, 100000);
    aceite_ = TareaCatalogo("ACEITE");
    filtros_ = TareaCatalogo("FILTROS");
    a_ = Insertar("StockRep", {{"ARTICULO", "FILTRO A"}, {"CANTIDAD", 10.0}, {"PRECIO", 12.5}});
    // The first interval is in kilometres, the second in hours. The 6 in third place sets a due
    // date 182 days after the base date, as the kilometres example further down shows.
    Plan(v_, aceite_, {15000, 0, 6, 0});
    Plan(v_, filtros_, {30000, 0, 0, 0});
  }
  // The record of the commit example: labour 3 h x 20,00 less 10 % plus
  // 21 %, a warehouse line 2 x 12,50 of A plus 21 %, task ACEITE.
  int Ejemplo() {
    // The second argument is the mode: 1 adds, 2 edits the record given as fourth argument, 3
    // deletes it. Lines entered through the helpers reach their tables at once, while stock and
    // counters wait for Accept.
    TEditorMantenimiento ed(ctx(), 1, v_);
    ed.Mostrar();
    ed.Datos.Kilometros = 101000;
    ed.ElegirTaller(taller_);
    mano_ = ManoObra(ed, 3, 20, 10, 21);
    pieza_ = Pieza(ed, a_, 2, 12.5, 21);
    // These are EXPECT and not ASSERT because a fatal assertion returns without a value and does
    // not compile in a function that returns the record code.
    EXPECT_TRUE(ed.AnadirTarea(aceite_));
    EXPECT_TRUE(ed.Aceptar());
    return ed.Registro();
  }
  // mano_ and pieza_ stay 0 until Ejemplo() has run, so a test that edits or deletes those lines
  // must call it first.
  int v_ = 0, aceite_ = 0, filtros_ = 0, a_ = 0, mano_ = 0, pieza_ = 0;
};

TEST_F(EditorManttoTest, AcceptCommitsRecordStockCountersAndNextDue) {
  common::TRespuestasSimuladas respuestas;
  const int r = Ejemplo();
  // Labour is 3 x 20 = 60, less 10 % = 54, plus 21 % = 65,34. The part is 2 x 12,50 = 25, plus 21
  // % = 30,25. Together 95,59.
  EXPECT_NEAR(Num("Mantenimiento", r, "TOTAL_MANTTO"), 95.59, 1e-9);
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Mantto", r)), 1);
  EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 101000);
  // A finished editor, whether accepted or cancelled, must leave both counts at zero.
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Journals(), 0);
  EXPECT_EQ(Textos("Mantenimiento", "S_MATRICULA", Donde("Codigo", r)), std::vector<std::string>{"1234-ABC"});
  EXPECT_EQ(Textos("Mantenimiento", "S_TALLER", Donde("Codigo", r)), std::vector<std::string>{"TALLER NORTE"});
  // The task done moved its next due; the other planned task kept its own.
  EXPECT_EQ(KmProx(v_, aceite_), 116000);
  EXPECT_EQ(NumDonde("ProxMantto", "COD_MANTTO", v_, aceite_), r);
  EXPECT_EQ(KmProx(v_, filtros_), 130000);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  EXPECT_TRUE(ctx().estado->DialogoAceptado);
}

TEST_F(EditorManttoTest, CancelOfAnEditPutsEverythingBack) {
  const int r = Ejemplo();
  const int tareas_antes = Contar("TareasManttoRealizadas", Donde("Cod_Mantto", r));
  TEditorMantenimiento ed(ctx(), 2, v_, r);
  ed.Mostrar();
  EXPECT_FALSE(ed.AceptarHabilitado());
  Eliminar(ed, "RepuMantto", 0, pieza_);
  EXPECT_TRUE(ed.AnadirTarea(filtros_));
  // The same line is changed twice on purpose. Cancel has to return to the values at opening, 3
  // hours and 65,34, not to the 5 hours left by the first change, and it must restore TOTAL
  // although the second change does not touch it.
  Modificar(ed, "HorasRepMantto", 1, mano_, {{"HORAS_TRABAJO", 5.0}, {"TOTAL", 1.0}});
  Modificar(ed, "HorasRepMantto", 1, mano_, {{"HORAS_TRABAJO", 7.0}});
  ed.Datos.Factura = "F-9";
  EXPECT_TRUE(ed.AceptarHabilitado());
  common::TRespuestasSimuladas respuestas;
  // Answers are queued before the question appears and are button positions: 0 is Sí, 1 is No.
  respuestas.EnCola({0});  // Sí
  EXPECT_TRUE(ed.Cancelar());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "¿Desea cancelar las modificaciones realizadas?");
  EXPECT_EQ(Num("HorasRepMantto", mano_, "HORAS_TRABAJO"), 3);
  EXPECT_NEAR(Num("HorasRepMantto", mano_, "TOTAL"), 65.34, 1e-9);
  // The deleted line is back (under a new row code).
  EXPECT_EQ(Contar("RepuMantto", Donde("Cod_Mantto", r) + " and Cantidad = 2 and Descont_Alma = True"), 1);
  EXPECT_EQ(Contar("TareasManttoRealizadas", Donde("Cod_Mantto", r)), tareas_antes);
  // Deleting the part in the editor moved no stock, so after Cancel there are still 8 and the one
  // outgoing movement of the original Accept.
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Mantto", r)), 1);
  EXPECT_TRUE(Textos("Mantenimiento", "FACTURA", Donde("Codigo", r))[0].empty());
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Journals(), 0);
}

TEST_F(EditorManttoTest, DeletingATaskDoneAndCancellingBringsItAndItsAveragesBack) {
  const int r = Ejemplo();
  ASSERT_EQ(Contar("PromedioMantto", Donde("Cod_Mantto", r)), 1);
  TEditorMantenimiento ed(ctx(), 2, v_, r);
  ed.Mostrar();
  common::TRespuestasSimuladas respuestas;
  // One answer is for the question of EliminarTarea, the other for that of Cancelar.
  respuestas.EnCola({0, 0});
  ASSERT_EQ(ed.Tareas().size(), 1u);
  EXPECT_TRUE(ed.EliminarTarea(ed.Tareas()[0].Codigo));
  // The averages disappear as soon as the task is deleted, before any Accept, so Cancel has to
  // bring them back together with the task.
  EXPECT_EQ(Contar("PromedioMantto", Donde("Cod_Mantto", r)), 0);
  EXPECT_TRUE(ed.Cancelar());
  EXPECT_EQ(Contar("TareasManttoRealizadas", Donde("Cod_Mantto", r)), 1);
  EXPECT_EQ(Contar("PromedioMantto", Donde("Cod_Mantto", r)), 1);
  EXPECT_EQ(Journals(), 0);
}

TEST_F(EditorManttoTest, EditingLinesMovesStockOnceAtAccept) {
  const int r = Ejemplo();
  TEditorMantenimiento ed(ctx(), 2, v_, r);
  ed.Mostrar();
  Eliminar(ed, "RepuMantto", 0, pieza_);
  Pieza(ed, a_, 3, 12.5, 21);
  Pieza(ed, a_, 1, 12.5, 21, false);  // bought outside: no stock
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);  // nothing before Accept
  ASSERT_TRUE(ed.Aceptar());
  // Accept nets the changes: 8 plus the 2 of the deleted line, less the 3 of the new one. The
  // outgoing movement of 2 is gone too, leaving only the one of 3.
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 7);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Mantto", r) + " and Cantidad = 3"), 1);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Mantto", r)), 1);
  // The part bought outside moves no stock but still costs: 3 x 12,50 plus 21 % is 45,375 and 1 x
  // 12,50 plus 21 % is 15,125.
  EXPECT_NEAR(Num("Mantenimiento", r, "TOTAL_MANTTO"), 65.34 + 45.375 + 15.125, 1e-9);
}

TEST_F(EditorManttoTest, AFailureAfterTheStockStepChangesNothingAndCancelRestores) {
  const std::vector<std::string> pasos = {"registro", "stock", "contadores", "proximo", "avisos"};
  // Each pass needs the state the previous one started from, with 10 in stock and no lines. The
  // Cancel at the end of the body provides it, so a failure to restore also shows up in the next
  // pass.
  for (const std::string& paso : pasos) {
    SCOPED_TRACE(paso);
    const int registros = Contar("Mantenimiento");
    const double km_prox = KmProx(v_, aceite_);
    TEditorMantenimiento ed(ctx(), 1, v_);
    ed.Mostrar();
    ed.Datos.Kilometros = 101000;
    ed.ElegirTaller(taller_);
    ManoObra(ed, 3, 20, 10, 21);
    Pieza(ed, a_, 2, 12.5, 21);
    ASSERT_TRUE(ed.AnadirTarea(aceite_));
    // The hook receives the name of each step, and throwing from it makes Accept fail at that
    // point. Wherever this happens, the record, stock, counters and next due must all be as
    // before.
    ed.TrasPaso = [&](const std::string& p) {
      if (p == paso) throw std::runtime_error("disk full");
    };
    common::TRespuestasSimuladas respuestas;
    EXPECT_FALSE(ed.Aceptar());
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_TRUE(respuestas.Mostrados()[0].texto.startsWith("Error al AÑADIR registro."));
    EXPECT_FALSE(ed.Aceptado());
    EXPECT_EQ(Contar("Mantenimiento"), registros);
    EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 10);
    EXPECT_EQ(Contar("SalidaRep"), 0);
    EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 100000);
    EXPECT_EQ(KmProx(v_, aceite_), km_prox);
    // The lines were entered before Accept and are not undone by its failure. The journal
    // therefore has to survive it, because Cancel still needs it to remove them.
    EXPECT_GT(Journals(), 0);
    respuestas.EnCola({0});
    EXPECT_TRUE(ed.Cancelar());
    EXPECT_EQ(Contar("HorasRepMantto"), 0);
    EXPECT_EQ(Contar("RepuMantto"), 0);
    EXPECT_EQ(Contar("TareasManttoRealizadas"), 0);
    EXPECT_EQ(Journals(), 0);
  }
}

TEST_F(EditorManttoTest, CancelQuestionAnsweredNoKeepsTheEditorOpen) {
  TEditorMantenimiento ed(ctx(), 1, v_);
  ed.Mostrar();
  ManoObra(ed, 1, 10, 0, 0);
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({1});  // No
  EXPECT_FALSE(ed.Cancelar());
  // Answering No undoes nothing: the line already entered is still in its table.
  EXPECT_EQ(Contar("HorasRepMantto"), 1);
  // Edit mode without changes closes without asking.
  const int r = Ejemplo();
  TEditorMantenimiento ed2(ctx(), 2, v_, r);
  ed2.Mostrar();
  EXPECT_TRUE(ed2.Cancelar());
  // Still only the first question, so neither the accepted example nor the unchanged edit showed a
  // message.
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
}

TEST_F(EditorManttoTest, OpeningAndInputsByMode) {
  // A vehicle counted in hours, selected by the 1, with 480 on its counter. The editor proposes
  // that figure and locks the kilometres.
  const int horas = Vehiculo("H-1", 1, 0, 480);
  Hoy(QDate(2025, 6, 1));
  TEditorMantenimiento ed(ctx(), 1, horas);
  ed.Mostrar();
  EXPECT_EQ(ed.Titulo(), "Añadir Mantenimiento,  H-1 / U-1");
  EXPECT_FALSE(ed.KmHabilitado());
  EXPECT_TRUE(ed.HorasHabilitado());
  EXPECT_EQ(ed.Datos.Horas, 480);
  EXPECT_EQ(ed.Datos.Kilometros, 0);
  EXPECT_EQ(ed.Datos.Fecha, QDate(2025, 6, 1));
  EXPECT_FALSE(ed.AceptarHabilitado());  // no workshop yet
  ed.ElegirTaller(taller_);
  EXPECT_TRUE(ed.AceptarHabilitado());
  ed.QuitarTaller();
  EXPECT_FALSE(ed.AceptarHabilitado());
  // A past date without refuellings proposes the current hours.
  ed.Datos.Horas = 1;
  ed.Datos.Fecha = QDate(2025, 5, 1);
  ed.SalirFecha();
  EXPECT_EQ(ed.Datos.Horas, 480);
  // A task can be done once per record.
  Plan(horas, aceite_, {0, 500, 0, 0});
  common::TRespuestasSimuladas respuestas;
  EXPECT_TRUE(ed.AnadirTarea(aceite_));
  // The refusal is the only message shown, and the list keeps its single entry.
  EXPECT_FALSE(ed.AnadirTarea(aceite_));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "El Intervalo de Mantenimiento ya existe");
  EXPECT_EQ(ed.Tareas().size(), 1u);
}

TEST_F(EditorManttoTest, EditAcceptEnablingFollowsTheChanges) {
  const int r = Ejemplo();
  TEditorMantenimiento ed(ctx(), 2, v_, r);
  ed.Mostrar();
  EXPECT_FALSE(ed.AceptarHabilitado());
  EXPECT_TRUE(ed.AnadirTarea(filtros_));
  EXPECT_TRUE(ed.AceptarHabilitado());
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  for (const TTareaRegistro& t : ed.Tareas()) {
    if (t.Tarea == filtros_) {
      EXPECT_TRUE(ed.EliminarTarea(t.Codigo));
    }
  }
  // Adding a task and removing it again brings the record back to how it was opened, so Accept is
  // disabled once more. Enabling depends on the net difference and not on whether something was
  // ever touched.
  EXPECT_FALSE(ed.AceptarHabilitado());
}

TEST_F(EditorManttoTest, FromPendingStartsWithEachPendingTaskOnce) {
  // The tasks are due 15000 and 30000 km ahead of the vehicle, both inside a notice of 50000, so
  // both become pending.
  estado().Config.KmAntelacion = 50000;
  calc::CalcularProxManttoVehiculo(ctx(), v_, true, {});
  ASSERT_GE(Contar("QManttoPdte", Donde("Matricula", v_)), 2);
  // A second pending row for ACEITE. The editor must still start with two tasks, because a task
  // can be done only once per record.
  Insertar("QManttoPdte", {{"MATRICULA", v_}, {"TAREA", aceite_}, {"S_TAREA", "ACEITE"}});
  TEditorMantenimiento ed(ctx(), 1, v_, 0, true);
  ed.Mostrar();
  EXPECT_EQ(ed.Tareas().size(), 2u);
  common::TRespuestasSimuladas respuestas;
  respuestas.EnCola({0});
  EXPECT_TRUE(ed.Cancelar());
  EXPECT_EQ(Contar("TareasManttoRealizadas"), 0);
}

TEST_F(EditorManttoTest, TwoWorkstationsAddingAtOnceKeepTheirOwnLines) {
  const int otro = Vehiculo("5678-DEF", 0, 50000);
  TEditorMantenimiento a(ctx(), 1, v_);
  TEditorMantenimiento b(ctx2(), 1, otro);
  a.Mostrar();
  b.Mostrar();
  ASSERT_EQ(a.Registro(), b.Registro());  // both reserved the same code
  a.ElegirTaller(taller_);
  b.ElegirTaller(taller_);
  const int la = ManoObra(a, 1, 10, 0, 0);
  const int lb = ManoObra(b, 2, 10, 0, 0);
  // The parts are entered in the opposite order to the labour, so the row codes of the two
  // workstations interleave and cannot serve to tell their lines apart.
  const int pb = Pieza(b, a_, 1, 12.5, 0);
  const int pa = Pieza(a, a_, 2, 12.5, 0);
  // Both hold the same reserved code, so the two Accepts must end with different ones, and the
  // lines already stored under the shared code have to follow their own record.
  ASSERT_TRUE(b.Aceptar());
  ASSERT_TRUE(a.Aceptar());
  EXPECT_NE(a.Registro(), b.Registro());
  EXPECT_EQ(Num("HorasRepMantto", la, "COD_MANTTO"), a.Registro());
  EXPECT_EQ(Num("HorasRepMantto", lb, "COD_MANTTO"), b.Registro());
  EXPECT_EQ(Num("RepuMantto", pb, "COD_MANTTO"), b.Registro());
  EXPECT_EQ(Num("RepuMantto", pa, "COD_MANTTO"), a.Registro());
  // Without tax, a is 1 x 10 + 2 x 12,50 = 35 and b is 2 x 10 + 1 x 12,50 = 32,50. Stock drops by
  // both parts, 10 - 2 - 1 = 7.
  EXPECT_EQ(Num("Mantenimiento", a.Registro(), "TOTAL_MANTTO"), 35);
  EXPECT_EQ(Num("Mantenimiento", b.Registro(), "TOTAL_MANTTO"), 32.5);
  EXPECT_EQ(Num("Mantenimiento", a.Registro(), "MATRICULA"), v_);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Mantto", b.Registro()) + " and Cantidad = 1"), 1);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Mantto", a.Registro()) + " and Cantidad = 2"), 1);
  EXPECT_EQ(Contar("SalidaRep"), 2);
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 7);
  EXPECT_EQ(Marcadas(), 0);
}

TEST_F(EditorManttoTest, TwoWorkstationsAddingForOneVehicleTotalOnlyTheirOwnLines) {
  // Both hold the same reserved code and the same vehicle: the lines the
  // other workstation has staged meanwhile are not part of this record.
  TEditorMantenimiento a(ctx(), 1, v_);
  TEditorMantenimiento b(ctx2(), 1, v_);
  a.Mostrar();
  b.Mostrar();
  ASSERT_EQ(a.Registro(), b.Registro());
  a.ElegirTaller(taller_);
  b.ElegirTaller(taller_);
  ManoObra(a, 1, 10, 0, 0);
  ManoObra(b, 2, 10, 0, 0);
  Pieza(a, a_, 2, 12.5, 0);
  ASSERT_TRUE(b.Aceptar());
  // Counting the lines of a as well would give 20 + 10 + 25 = 55.
  EXPECT_EQ(Num("Mantenimiento", b.Registro(), "TOTAL_MANTTO"), 20);
  ASSERT_TRUE(a.Aceptar());
  EXPECT_NE(a.Registro(), b.Registro());
  EXPECT_EQ(Num("Mantenimiento", a.Registro(), "TOTAL_MANTTO"), 35);
}

TEST_F(EditorManttoTest, DeleteReturnsWarehouseStockAndReBasesTheTasks) {
  Hoy(QDate(2025, 1, 10));
  const int r1 = Registro(v_, QDate(2025, 1, 10), 100000, 0, {aceite_, filtros_});
  // The newer record does only ACEITE, which becomes due at 110000 + 15000. FILTROS stays based on
  // r1.
  const int r2 = Registro(v_, QDate(2025, 3, 1), 110000, 0, {aceite_});
  ASSERT_EQ(KmProx(v_, aceite_), 125000);
  // A warehouse line and an outside line on the newer record.
  {
    TEditorMantenimiento ed(ctx(), 2, v_, r2);
    ed.Mostrar();
    Pieza(ed, a_, 2, 12.5, 0);
    Pieza(ed, a_, 5, 12.5, 0, false);
    ASSERT_TRUE(ed.Aceptar());
  }
  ASSERT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  Hoy(QDate(2025, 4, 1));
  TEditorMantenimiento ed(ctx(), 3, v_, r2);
  ed.Mostrar();
  EXPECT_EQ(ed.Titulo(), "Eliminar Mantenimiento,  1234-ABC / U-1");
  common::TRespuestasSimuladas respuestas;
  // After a No the same editor remains usable, and the second Accept asks again.
  respuestas.EnCola({1});
  EXPECT_FALSE(ed.Aceptar());  // No: nothing happens
  EXPECT_EQ(Contar("Mantenimiento", Donde("Codigo", r2)), 1);
  respuestas.EnCola({0});
  ASSERT_TRUE(ed.Aceptar());
  // Only the 2 units from the warehouse return. Giving back the 5 bought outside as well would
  // make 15.
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 10);
  EXPECT_EQ(Contar("SalidaRep"), 0);
  EXPECT_EQ(Contar("RepuMantto"), 0);
  EXPECT_EQ(Contar("TareasManttoRealizadas", Donde("Cod_Mantto", r2)), 0);
  EXPECT_EQ(Contar("PromedioMantto", Donde("Cod_Mantto", r2)), 0);
  // The vehicle keeps its kilometres; ACEITE is based on r1 again, FILTROS untouched.
  EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 110000);
  EXPECT_EQ(KmProx(v_, aceite_), 115000);
  EXPECT_EQ(NumDonde("ProxMantto", "COD_MANTTO", v_, aceite_), r1);
  // 182 days after 10 January, the date of r1, and not after 1 March or today.
  EXPECT_EQ(FechaDonde("FECHAPROXMANTTO", v_, aceite_), QDate(2025, 7, 11));
  EXPECT_EQ(KmProx(v_, filtros_), 130000);
  EXPECT_EQ(Contar("ProxMantto"), 2);
  // Deleting the last record that did a task plans it anew from today.
  TEditorMantenimiento ed1(ctx(), 3, v_, r1);
  ed1.Mostrar();
  respuestas.EnCola({0});
  ASSERT_TRUE(ed1.Aceptar());
  // No record with ACEITE is left, so the base becomes the current counter of the vehicle, 110000,
  // and today's date. The plan row is kept: there are still two, as before the deletion.
  EXPECT_EQ(KmProx(v_, aceite_), 125000);
  EXPECT_EQ(FechaDonde("FECHA", v_, aceite_), QDate(2025, 4, 1));
  EXPECT_EQ(Contar("ProxMantto"), 2);
}

TEST_F(EditorManttoTest, AFailureAtAnyDeleteStepKeepsTheRecordItsLinesAndItsNextDue) {
  const int r = Ejemplo();
  const int promedios = Contar("PromedioMantto", Donde("Cod_Mantto", r));
  ASSERT_GT(promedios, 0);
  // The steps run in one transaction that includes the notices, so a failure at the last one also
  // undoes the deletion. That is why the same record can be used again in every pass.
  for (const char* paso : {"proximo", "stock", "lineas", "registro", "rebase", "avisos"}) {
    SCOPED_TRACE(paso);
    EXPECT_THROW(BorrarRegistroMantto(ctx(), r,
                                      [paso](const std::string& p) {
                                        if (p == paso) throw std::runtime_error("falla");
                                      }),
                 std::runtime_error);
    EXPECT_EQ(Contar("Mantenimiento", Donde("Codigo", r)), 1);
    EXPECT_EQ(Contar("RepuMantto", Donde("Cod_Mantto", r)), 1);
    EXPECT_EQ(Contar("PromedioMantto", Donde("Cod_Mantto", r)), promedios);
    EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
    EXPECT_EQ(NumDonde("ProxMantto", "COD_MANTTO", v_, aceite_), r);
  }
  // A result that is not empty means the record was deleted. Repeating the call on a code that no
  // longer exists returns an empty one and does not throw.
  ASSERT_FALSE(BorrarRegistroMantto(ctx(), r).empty());
  EXPECT_EQ(Contar("PromedioMantto", Donde("Cod_Mantto", r)), 0);
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 10);
  EXPECT_TRUE(BorrarRegistroMantto(ctx(), r).empty());  // gone: nothing written
}

TEST_F(EditorManttoTest, KilometresExample) {
  const int v = Vehiculo("KM-1", 0, 120500);
  Hoy(QDate(2025, 1, 10));
  Plan(v, aceite_, {15000, 0, 6, 0});
  EXPECT_EQ(NumDonde("ProxMantto", "KILOMETROS", v, aceite_), 120500);
  EXPECT_EQ(FechaDonde("FECHA", v, aceite_), QDate(2025, 1, 10));
  EXPECT_EQ(KmProx(v, aceite_), 135500);
  EXPECT_EQ(FechaDonde("FECHAPROXMANTTO", v, aceite_), QDate(2025, 7, 11));
  // The task was done before it was due, at 130000 instead of 135500. The new due counts from the
  // real figure, giving 145000 and not 150500.
  const int r = Registro(v, QDate(2025, 3, 1), 130000, 0, {aceite_});
  EXPECT_EQ(Num("Matriculas", v, "KILOMETROS"), 130000);
  EXPECT_EQ(KmProx(v, aceite_), 145000);
  EXPECT_EQ(FechaDonde("FECHAPROXMANTTO", v, aceite_), QDate(2025, 8, 30));
  EXPECT_EQ(NumDonde("ProxMantto", "COD_MANTTO", v, aceite_), r);
}

TEST_F(EditorManttoTest, HoursExample) {
  const int v = Vehiculo("H-2", 1, 0, 0);
  Plan(v, aceite_, {0, 500, 0, 0});
  // With the counter at 0 the base hours are stored as null, yet the due is still 0 + 500.
  EXPECT_TRUE(Valor("ProxMantto", static_cast<int>(NumDonde("ProxMantto", "CODIGO", v, aceite_)), "HORAS").IsNull());
  EXPECT_EQ(NumDonde("ProxMantto", "HORASPROXMANTTO", v, aceite_), 500);
  Registro(v, hoy_, 0, 480, {aceite_});
  // 480 hours on the record plus the interval of 500. The kilometres of a vehicle counted in hours
  // stay at 0.
  EXPECT_EQ(NumDonde("ProxMantto", "HORASPROXMANTTO", v, aceite_), 980);
  EXPECT_EQ(Num("Matriculas", v, "TOTAL_HORAS"), 480);
  EXPECT_EQ(Num("Matriculas", v, "KILOMETROS"), 0);
}

}  // namespace
}  // namespace mantto::testing
