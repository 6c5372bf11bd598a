// The breakdown editor: Accept as one transaction (record with its totals
// and state, vehicle state, stock, issues, counters, commit), the exit date
// and the vehicle's state, Cancel back to the state at opening, delete, and
// two workstations adding at once.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/lists/estado_pagina.h"

#include "tests/app/breakdowns/averias_fixture.h"

namespace averias::testing {
namespace {

// Opens the breakdown editor in its three modes (1 adds, 2 edits, 3 deletes) and compares the
// database before and after. Groups and lines are written to their tables as they are entered,
// with marks and journals beside them; Accept makes them final and clears both, while Cancel uses
// them to go back. Questions take their answers from a queue, 0 for Sí and 1 for No, so an answer
// must be queued before the call that asks. Tests that need a stored breakdown begin with the
// fixture's Ejemplo, entered on 1 March 2026.
class EditorAveriasTest : public AveriasTest {};

TEST_F(EditorAveriasTest, AcceptCommitsTotalsStateStockAndCounters) {
  common::TRespuestasSimuladas respuestas;
  const int b = Ejemplo();
  // Labour of 7.5 hours at 20 is 150, less 10% is 135, plus 21% is 163.35. The grand total is the
  // sum of the three parts: 163.35 + 21.78 + 564.85 = 749.98.
  EXPECT_NEAR(Num("Averias", b, "TOTAL_MOB"), 163.35, 1e-9);
  EXPECT_NEAR(Num("Averias", b, "TOTAL_MAT"), 21.78, 1e-9);
  EXPECT_NEAR(Num("Averias", b, "TOTAL_REP_EXT"), 564.85, 1e-9);
  EXPECT_NEAR(Num("Averias", b, "TOTAL_REP"), 749.98, 1e-9);
  EXPECT_NEAR(Num("Averias", b, "TOTAL_HORAS_REP"), 17.5, 1e-9);
  // Without an exit date the breakdown is open: state T, ESTADO_AVER 0 and the days in the
  // workshop left null rather than 0.
  EXPECT_EQ(Textos("Averias", "ESTADO", Donde("Codigo", b)), std::vector<std::string>{"T"});
  EXPECT_EQ(Num("Averias", b, "ESTADO_AVER"), 0);
  EXPECT_TRUE(EsNulo("Averias", b, "DIAS_TALLER"));
  EXPECT_EQ(Textos("Averias", "S_EMPRESA", Donde("Codigo", b)), std::vector<std::string>{"TRANSPORTES SUR"});
  EXPECT_EQ(Num("Averias", b, "EMPRESA"), 3);
  // The group, the lines and the issue row, all under the breakdown's code.
  EXPECT_EQ(Contar("GrupoAveriaRealizada", Donde("Cod_Averia", b)), 1);
  EXPECT_EQ(Contar("HorasRepAver", Donde("Cod_Averia", b)), 1);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Averia", b)), 1);
  // Stock goes from 10 to 8 for the two units used, and the vehicle takes the breakdown's
  // kilometres and state 2.
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 101000);
  EXPECT_EQ(EstadoVehiculo(v_), "2");
  // Nothing may stay marked or journaled after a commit, or the rows would still count as staged.
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Journals(), 0);
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST_F(EditorAveriasTest, TotalsCoverEveryLineWhateverItsDate) {
  common::TRespuestasSimuladas respuestas;
  TEditorAverias ed(ctx(), 1, v_);
  ed.Mostrar();
  ed.Datos.FechaInicio = QDate(2026, 3, 1);
  ed.ElegirTaller(taller_);
  ManoObra(ed, 1, 10, 0, 0, 0);
  const int antigua = ManoObra(ed, 1, 10, 0, 0, 0);
  // One of two equal lines is dated more than a year before the entry date. Both must still count,
  // giving 2 hours and 20 in money; a sum filtered by date would give half.
  Cambiar("HorasRepAver", antigua, {{"FECHA", Dia(2025, 1, 1)}});
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_NEAR(Num("Averias", ed.Averia(), "TOTAL_MOB"), 20, 1e-9);
  EXPECT_NEAR(Num("Averias", ed.Averia(), "TOTAL_HORAS_REP"), 2, 1e-9);
}

// A labour amount typed without hours or price keeps its money (the kit's
// labour rule); the breakdown's total follows the stored line.
TEST_F(EditorAveriasTest, LabourAmountTypedWithoutHoursKeepsItsTotal) {
  common::TRespuestasSimuladas respuestas;
  TEditorAverias ed(ctx(), 1, v_);
  ed.Mostrar();
  ed.ElegirTaller(taller_);
  // Zero hours and price with an amount of 50: the line must keep the 50 and add 21%, giving 60.5,
  // instead of working out 0 × 0.
  const int l = ManoObra(ed, 0, 0, 50, 0, iva21_);
  EXPECT_NEAR(Num("HorasRepAver", l, "TOTAL"), 60.5, 1e-9);
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_NEAR(Num("Averias", ed.Averia(), "TOTAL_MOB"), 60.5, 1e-9);
}

TEST_F(EditorAveriasTest, ExitDateSetsDaysStateAndVehicle) {
  common::TRespuestasSimuladas respuestas;
  struct TCaso {
    QDate salida;
    int dias;
  };
  // From 1 to 4 March is 3 days, while leaving on the day of entry counts as 1, not 0.
  for (const TCaso& c : {TCaso{QDate(2026, 3, 4), 3}, TCaso{QDate(2026, 3, 1), 1}}) {
    SCOPED_TRACE(c.salida.toString().toStdString());
    // Each round starts from state 0, so the 2 read after Ejemplo comes from this round's
    // breakdown.
    Cambiar("Matriculas", v_, {{"ESTADO_VEHI", "0"}});
    const int b = Ejemplo();
    EXPECT_EQ(EstadoVehiculo(v_), "2");
    ASSERT_TRUE(Cerrar(b, c.salida));
    EXPECT_EQ(Num("Averias", b, "DIAS_TALLER"), c.dias);
    EXPECT_EQ(Textos("Averias", "ESTADO", Donde("Codigo", b)), std::vector<std::string>{"R"});
    EXPECT_EQ(Num("Averias", b, "ESTADO_AVER"), 1);
    EXPECT_EQ(EstadoVehiculo(v_), "0");
  }
}

TEST_F(EditorAveriasTest, VehicleStaysInTheWorkshopWhileAnotherBreakdownIsOpen) {
  common::TRespuestasSimuladas respuestas;
  const int b1 = Ejemplo();
  Ejemplo();
  // Only the first of two open breakdowns is closed. The second still holds the vehicle, so its
  // state may not return to 0.
  ASSERT_TRUE(Cerrar(b1, QDate(2026, 3, 4)));
  EXPECT_EQ(EstadoVehiculo(v_), "2");
}

TEST_F(EditorAveriasTest, WithdrawnVehicleKeepsItsState) {
  common::TRespuestasSimuladas respuestas;
  // State 4 is set before the breakdown exists. Neither opening it, which would otherwise give 2,
  // nor closing it, which would give 0, may overwrite that state.
  Cambiar("Matriculas", v_, {{"ESTADO_VEHI", "4"}});
  const int b = Ejemplo();
  EXPECT_EQ(EstadoVehiculo(v_), "4");
  ASSERT_TRUE(Cerrar(b, QDate(2026, 3, 4)));
  EXPECT_EQ(EstadoVehiculo(v_), "4");
}

TEST_F(EditorAveriasTest, ExitBeforeEntryIsRefusedAndNothingSaved) {
  common::TRespuestasSimuladas respuestas;
  const int b = Ejemplo();
  TEditorAverias ed(ctx(), 2, v_, b);
  ed.Mostrar();
  ed.Datos.FechaFin = QDate(2026, 2, 27);
  // The kilometres are changed along with the bad date, to show that a refused Accept writes none
  // of the fields, neither in the breakdown nor in the vehicle.
  ed.Datos.Kilometros = 102000;
  EXPECT_FALSE(ed.Aceptar());
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Fecha de Salida menor que Fecha de Entrada");
  EXPECT_TRUE(EsNulo("Averias", b, "FECHAFIN"));
  EXPECT_EQ(Num("Averias", b, "KILOMETROS"), 101000);
  EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 101000);
  EXPECT_FALSE(ed.Aceptado());
}

TEST_F(EditorAveriasTest, GroupsAndPartsRefuseWhatTheyMust) {
  common::TRespuestasSimuladas respuestas;
  const int b = Ejemplo();  // A: 8 left
  TEditorAverias ed(ctx(), 2, v_, b);
  ed.Mostrar();
  EXPECT_FALSE(ed.AnadirGrupo(motor_));
  EXPECT_EQ(respuestas.Mostrados().back().texto, "El Grupo de Avería ya existe");
  EXPECT_EQ(ed.Grupos().size(), 1u);
  // Comprobar returns the reason for refusal, or an empty text when the line is valid. With 8
  // units left, 11 is too many and exactly 8 is allowed; zero and negative amounts get a message
  // of their own.
  EXPECT_EQ(NuevaPieza(ed, a_, 11)->Comprobar(), "La Cantidad es mayor que las existencias");
  for (double malo : {0.0, -1.0}) {
    EXPECT_EQ(NuevaPieza(ed, a_, malo)->Comprobar(), "La Cantidad debe ser mayor de 0") << malo;
  }
  EXPECT_EQ(NuevaPieza(ed, a_, 8)->Comprobar(), "");
}

// Group rows of an equipment breakdown with the same number are not the
// vehicle breakdown's.
TEST_F(EditorAveriasTest, GroupRowsAreTheVehiclesOnly) {
  common::TRespuestasSimuladas respuestas;
  const int b = Ejemplo();
  // The row shares the breakdown's number but belongs to equipment 7. If the editor matched on the
  // number alone, it would list two groups and refuse FRENOS below as a duplicate.
  Insertar("GrupoAveriaRealizada", {{"COD_AVERIA", b}, {"COD_EQUIPO", 7}, {"GRUPO_AVERIA", frenos_},
                                    {"S_GRUPO_AVERIA", "FRENOS"}});
  TEditorAverias ed(ctx(), 2, v_, b);
  ed.Mostrar();
  ASSERT_EQ(ed.Grupos().size(), 1u);
  EXPECT_EQ(ed.Grupos()[0].Grupo, motor_);
  EXPECT_TRUE(ed.AnadirGrupo(frenos_));
}

TEST_F(EditorAveriasTest, CancelRestoresEverythingStaged) {
  common::TRespuestasSimuladas respuestas;
  const int b = Ejemplo();
  // Takes a snapshot of the row counts, labour figures and stock that the edits could touch, so
  // the state before and after can be compared as one value.
  const auto antes = [&] {
    return std::tuple{Contar("RepuAverias", Donde("Cod_Averia", b)), Contar("GrupoAveriaRealizada", Donde("Cod_Averia", b)),
                      Num("HorasRepAver", mano_, "HORAS_TRABAJO"), Num("HorasRepAver", mano_, "TOTAL"),
                      Num("StockRep", a_, "CANTIDAD")};
  };
  const auto foto = antes();
  TEditorAverias ed(ctx(), 2, v_, b);
  ed.Mostrar();
  respuestas.EnCola({0});  // the line's deletion: Sí
  EliminarPieza(ed, pieza_);
  EXPECT_TRUE(ed.AnadirGrupo(frenos_));
  CambiarHoras(ed, mano_, 8);
  // Proves that the staged changes really reached the tables; without this check, the equality
  // after Cancel could hold because nothing had happened.
  EXPECT_NE(antes(), foto);
  respuestas.EnCola({1});  // No: the editor stays open, nothing undone
  EXPECT_FALSE(ed.Cancelar());
  EXPECT_EQ(ed.Grupos().size(), 2u);
  respuestas.EnCola({0});  // Sí
  EXPECT_TRUE(ed.Cancelar());
  EXPECT_EQ(antes(), foto);
  EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 8);
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Journals(), 0);
}

// A failure after the stock step of an Accept rolls everything back; the
// journals stay, so Cancel still restores.
TEST_F(EditorAveriasTest, FailureInsideAcceptChangesNothing) {
  common::TRespuestasSimuladas respuestas;
  // Each name is a step of Accept after which the failure is raised, so the rollback is tried with
  // more or less of the work already done.
  for (const std::string paso : {"registro", "stock", "contadores", "avisos"}) {
    SCOPED_TRACE(paso);
    TEditorAverias ed(ctx(), 1, v_);
    ed.Mostrar();
    ed.Datos.FechaInicio = QDate(2026, 3, 1);
    ed.Datos.Kilometros = 101000;
    ed.ElegirTaller(taller_);
    EXPECT_TRUE(ed.AnadirGrupo(motor_));
    ManoObra(ed, 7.5, 20, 0, dto10_, iva21_);
    Pieza(ed, a_, 2);
    // The hook is called with the name of the step just finished. Its exception must not leave
    // Accept, which returns false instead.
    ed.TrasPaso = [&](const std::string& p) {
      if (p == paso) throw std::runtime_error("disk full");
    };
    EXPECT_FALSE(ed.Aceptar());
    EXPECT_EQ(Contar("Averias"), 0);
    EXPECT_EQ(Num("StockRep", a_, "CANTIDAD"), 10);
    EXPECT_EQ(Contar("SalidaRep"), 0);
    EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 100000);
    EXPECT_EQ(EstadoVehiculo(v_), "0");
    // Three changes were staged: a group, a labour line and a part. Their journals and marks must
    // survive the failed Accept, because Cancel needs them.
    EXPECT_EQ(Journals(), 3);
    EXPECT_EQ(Marcadas(), 3);
    // This Cancel also cleans up for the next round, whose counts cover whole tables and expect no
    // rows left from this one.
    respuestas.EnCola({0});
    EXPECT_TRUE(ed.Cancelar());
    EXPECT_EQ(Journals(), 0);
    EXPECT_EQ(Contar("HorasRepAver") + Contar("RepuAverias") + Contar("GrupoAveriaRealizada"), 0);
  }
}

TEST_F(EditorAveriasTest, TwoWorkstationsAddingAtOnceKeepTheirOwnRows) {
  common::TRespuestasSimuladas respuestas;
  TEditorAverias uno(ctx(), 1, v_);
  TEditorAverias dos(ctx2(), 1, v_);
  uno.Mostrar();
  dos.Mostrar();
  // The clash is the point of the test: with different codes from the start, the checks below
  // would prove nothing.
  ASSERT_EQ(uno.Averia(), dos.Averia());  // both reserved the same code
  for (TEditorAverias* ed : {&uno, &dos}) {
    ed->Datos.FechaInicio = QDate(2026, 3, 1);
    ed->ElegirTaller(taller_);
  }
  EXPECT_TRUE(uno.AnadirGrupo(motor_));
  const int l1 = ManoObra(uno, 1, 10, 0, 0, 0);
  // The second workstation's lines, staged through its own session.
  EXPECT_TRUE(dos.AnadirGrupo(frenos_));
  kit::TLineaManoObra l(ctx2(), dos, DescripcionLineasAveria(TTipoLineasAveria::ManoObra), 1);
  l.Mostrar();
  l.Horas = 2;
  l.Precio = 10;
  l.SalirHorasPrecio();
  ASSERT_TRUE(l.Aceptar());
  ASSERT_TRUE(uno.Aceptar());
  ASSERT_TRUE(dos.Aceptar());
  // One of the editors has to move to another code on Accept, and its staged lines and group must
  // move with it. The totals show that no line changed sides: 1 × 10 for the first, 2 × 10 for the
  // second.
  ASSERT_NE(uno.Averia(), dos.Averia());
  EXPECT_EQ(Num("HorasRepAver", l1, "COD_AVERIA"), uno.Averia());
  EXPECT_EQ(Num("HorasRepAver", l.Linea(), "COD_AVERIA"), dos.Averia());
  EXPECT_NEAR(Num("Averias", uno.Averia(), "TOTAL_MOB"), 10, 1e-9);
  EXPECT_NEAR(Num("Averias", dos.Averia(), "TOTAL_MOB"), 20, 1e-9);
  EXPECT_EQ(Textos("GrupoAveriaRealizada", "S_GRUPO_AVERIA", Donde("Cod_Averia", uno.Averia())),
            std::vector<std::string>{"MOTOR"});
  EXPECT_EQ(Textos("GrupoAveriaRealizada", "S_GRUPO_AVERIA", Donde("Cod_Averia", dos.Averia())),
            std::vector<std::string>{"FRENOS"});
  EXPECT_EQ(Marcadas(), 0);
}

TEST_F(EditorAveriasTest, DeleteGivesPartsBackAndRemovesEveryRowOfTheBreakdown) {
  common::TRespuestasSimuladas respuestas;
  const int x = Insertar("StockRep", {{"ARTICULO", "PASTILLA X"}, {"CANTIDAD", 10.0}, {"PRECIO", 10.0}});
  TEditorAverias nuevo(ctx(), 1, v_);
  nuevo.Mostrar();
  nuevo.ElegirTaller(taller_);
  EXPECT_TRUE(nuevo.AnadirGrupo(motor_));
  ManoObra(nuevo, 1, 10, 0, 0, 0);
  // Two lines use the same article, so stock falls from 10 to 5. The delete has to give back both
  // amounts, 2 and 3, and not just one of them.
  Pieza(nuevo, x, 2);
  Pieza(nuevo, x, 3);
  TrabajoExterno(nuevo, 1, 10, 0);
  ASSERT_TRUE(nuevo.Aceptar());
  const int b = nuevo.Averia();
  EXPECT_EQ(Num("StockRep", x, "CANTIDAD"), 5);
  // An equipment's group row under the same breakdown number; the delete must leave it alone.
  const int equipo = Insertar("GrupoAveriaRealizada", {{"COD_AVERIA", b}, {"COD_EQUIPO", 7}, {"GRUPO_AVERIA", motor_}});

  // A failure inside the delete leaves everything.
  {
    TEditorAverias ed(ctx(), 3, v_, b);
    ed.Mostrar();
    ed.TrasPaso = [](const std::string& p) {
      if (p == "registro") throw std::runtime_error("disk full");
    };
    // The confirmation is answered Sí so that the delete gets as far as the step that fails.
    respuestas.EnCola({0});
    EXPECT_FALSE(ed.Aceptar());
    EXPECT_EQ(Contar("Averias", Donde("Codigo", b)), 1);
    EXPECT_EQ(Num("StockRep", x, "CANTIDAD"), 5);
  }
  TEditorAverias ed(ctx(), 3, v_, b);
  ed.Mostrar();
  respuestas.EnCola({1});  // No
  EXPECT_FALSE(ed.Aceptar());
  respuestas.EnCola({0});
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "¿Desea ELIMINAR el registro seleccionado?");
  EXPECT_EQ(Num("StockRep", x, "CANTIDAD"), 10);
  EXPECT_EQ(Contar("Averias"), 0);
  for (const char* t : {"RepuAverias", "HorasRepAver", "RepExterna", "SalidaRep"}) {
    EXPECT_EQ(Contar(t, Donde("Cod_Averia", b)), 0) << t;
  }
  // The count has no filter: the single row left in the whole table is the equipment's, and the
  // next line confirms it by its code.
  EXPECT_EQ(Contar("GrupoAveriaRealizada"), 1);
  EXPECT_EQ(Contar("GrupoAveriaRealizada", Donde("Codigo", equipo)), 1);
  // No open breakdown is left, so the vehicle returns to state 0.
  EXPECT_EQ(EstadoVehiculo(v_), "0");
}

// The external-work grid shows the labour block from the fields that hold
// it and the line's total last; the list's totals cover the open breakdown.
TEST_F(EditorAveriasTest, ExternalWorkGridShowsTheLabourBlockFields) {
  common::TRespuestasSimuladas respuestas;
  TEditorAverias ed(ctx(), 1, v_);
  ed.Mostrar();
  ed.Datos.FechaInicio = QDate(2026, 3, 1);
  ed.ElegirTaller(taller_);
  TrabajoExterno(ed, 10, 30, 200);
  app::lists::TPageState pagina;
  kit::TListaLineas lista(ctx(), ed, DescripcionLineasAveria(TTipoLineasAveria::TrabajoExterno), pagina,
                          QString::fromStdString(carpeta_ + "/Config.ini"));
  lista.Refrescar();
  ASSERT_EQ(lista.Filas().size(), 1u);
  const QStringList& f = lista.Filas()[0].Textos;
  ASSERT_EQ(f.size(), 20);
  EXPECT_EQ(f[2], "TALLER NORTE");
  // 10 hours at 30 make 300. The tax of 59.85 is 21% of 285, the amount after discount, and 285 +
  // 59.85 = 344.85. Adding the 220 of materials gives the line's 564.85.
  EXPECT_EQ(f[5], "300,00");   // Importe M.O.
  EXPECT_EQ(f[9], "21,00");    // % Aplicado M.O.
  EXPECT_EQ(f[10], "59,85");   // Impuestos M.O.
  EXPECT_EQ(f[11], "344,85");  // Total M.O.
  EXPECT_EQ(f[18], "220,00");  // Total Mat.
  EXPECT_EQ(f[19], "564,85");  // Total Reparacion
  EXPECT_EQ(pagina.Texto("PnlNumReg"), "1");
}

}  // namespace
}  // namespace averias::testing
