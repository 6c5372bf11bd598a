// The tyre job editor: replacement of earlier tyres (history rows, lines
// moved, positions released, emptied jobs deleted), Accept as one
// transaction (totals, stock, issues, counters, commit), Cancel, two
// workstations adding at once, the refusals.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/maintenance/historico_mantto.h"
#include "tests/app/tyres/ruedas_fixture.h"

namespace ruedas::testing {
namespace {

// Exercises the tyre job editor through its public calls and then reads the tables back. A test
// opens TEditorRuedas on a vehicle with mode 1 to add, 2 to edit or 3 to delete, calls Mostrar,
// changes Datos, ticks positions with Marcar, stages labour and parts, and ends with Aceptar or
// Cancelar. Rows, stock and vehicle counters come from the shared fixture, and later steps of a
// test build on what earlier ones stored. Answers to questions are queued in TRespuestasSimuladas
// before the call that asks, and messages are read back from it afterwards.
class EditorRuedasTest : public RuedasTest {
 protected:
  // The condition is a complete Where clause, as Donde builds, and an empty one selects every row.
  // Tests need this for history rows, whose codes no editor call returns.
  std::vector<int> Codigos(const std::string& tabla, const std::string& condicion) {
    return mantto::CodigosDe(ctx(), tabla, condicion);
  }
};

// A is fitted at 40000 km on positions 1 and 2. B takes position 1 at 60000 km and C takes
// position 2 at 70000 km, so A is first archived in part and then removed.
TEST_F(EditorRuedasTest, ReplacementArchivesReplacedPositionsOnly) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1, 2}, "Juego nuevo", true);
  ASSERT_GT(a, 0);
  EXPECT_EQ(Texto("Ruedas", a, "ESTADO_1"), "U");
  EXPECT_EQ(Num("Ruedas", a, "CANTIDAD"), 2);
  EXPECT_EQ(Texto("Ruedas", a, "S_LOCALIZACION_2"), "DEL. DCHA.");

  const int b = Trabajo(v_, QDate(2025, 3, 10), 60000, {1}, "Pinchazo");
  ASSERT_GT(b, 0);
  const std::vector<int> histo = Codigos("HistoRuedas", "");
  // One row per replaced job, not per tyre: it carries only the flags and states of the positions
  // taken over, here position 1.
  ASSERT_EQ(histo.size(), 1u);
  const int h = histo[0];
  EXPECT_EQ(Num("HistoRuedas", h, "COD_RUEDA"), a);
  EXPECT_TRUE(Bool("HistoRuedas", h, "RUEDA_1"));
  // The archived position turns from U to S, while A's live row has its state blanked instead.
  EXPECT_EQ(Texto("HistoRuedas", h, "ESTADO_1"), "S");
  EXPECT_FALSE(Bool("HistoRuedas", h, "RUEDA_2"));
  EXPECT_EQ(Texto("HistoRuedas", h, "ESTADO_2"), "");
  EXPECT_EQ(Valor("HistoRuedas", h, "FECHA_SUSTI"), Dia(2024, 5, 10));
  EXPECT_EQ(Num("HistoRuedas", h, "KM_SUSTI"), 40000);
  // Distance run is the new job's reading minus the old one's: 60000 - 40000 = 20000.
  EXPECT_EQ(Num("HistoRuedas", h, "KM_RUEDA"), 20000);
  EXPECT_EQ(Num("HistoRuedas", h, "CANTIDAD"), 1);
  // The history notes join the old job's notes, a carriage return, the position's name, an arrow
  // and the new job's notes. B's notes move there, so B's own OBSERVACIONES ends up empty.
  EXPECT_EQ(Texto("HistoRuedas", h, "OBSERVACIONES"), "Juego nuevo\rDEL. IZQ. --> Pinchazo");
  // A's labour line went with it; A keeps position 2.
  EXPECT_EQ(Contar("HistoHorRepRuedas", Donde("Cod_Neu", a)), 1);
  EXPECT_EQ(Contar("HorasRepRuedas"), 0);
  EXPECT_FALSE(Bool("Ruedas", a, "RUEDA_1"));
  EXPECT_TRUE(Bool("Ruedas", a, "RUEDA_2"));
  EXPECT_EQ(Num("Ruedas", a, "CANTIDAD"), 1);
  EXPECT_EQ(Num("Ruedas", a, "COD_LOCA_1"), 0);
  EXPECT_EQ(Texto("Ruedas", a, "S_LOCALIZACION_1"), "");
  EXPECT_EQ(Texto("Ruedas", a, "ESTADO_1"), "");
  EXPECT_EQ(Texto("Ruedas", b, "OBSERVACIONES"), "");
  EXPECT_EQ(Texto("Ruedas", b, "ESTADO_1"), "U");
  EXPECT_EQ(Num("Ruedas", b, "COD_LOCA_1"), 1);
  // One row for the vehicle, and the second replacement below must reuse it: the count is still 1
  // at the end.
  EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", v_)), 1);

  // C replaces A's last tyre: a second history row, A leaves Ruedas.
  const int c = Trabajo(v_, QDate(2025, 6, 1), 70000, {2}, "");
  // On failure the last message shown is streamed out, because Trabajo itself only gives back a
  // code.
  ASSERT_GT(c, 0) << (respuestas.Mostrados().empty() ? std::string() : respuestas.Mostrados().back().texto.toStdString());
  // The first history row has RUEDA_2 false, so this condition finds just the new one.
  const std::vector<int> segunda = Codigos("HistoRuedas", "Where Rueda_2");
  ASSERT_EQ(segunda.size(), 1u);
  EXPECT_EQ(Num("HistoRuedas", segunda[0], "COD_RUEDA"), a);
  // C has no notes, so neither the separator nor the position's name is appended.
  EXPECT_EQ(Texto("HistoRuedas", segunda[0], "OBSERVACIONES"), "Juego nuevo");
  // Measured from A's own reading, not from B's: 70000 - 40000 = 30000.
  EXPECT_EQ(Num("HistoRuedas", segunda[0], "KM_RUEDA"), 30000);
  EXPECT_EQ(Contar("Ruedas", Donde("Codigo", a)), 0);
  EXPECT_EQ(Contar("Ruedas"), 2);
  EXPECT_EQ(Contar("HistoMatriculas"), 1);
}

// Every earlier job holding the position is replaced; jobs without
// positions and positions beyond the catalogue are left alone.
TEST_F(EditorRuedasTest, EveryHolderIsReplacedAndJobsWithoutPositionsStay) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 1, 10), 30000, {1}, "");
  const int d = Trabajo(v_, QDate(2024, 2, 10), 31000, {2}, "");
  {
    // Editing D and ticking position 1 replaces nothing.
    TEditorRuedas ed(ctx(), 2, v_, d);
    // Two jobs now claim position 1, A and D. The next add must therefore archive from both, not
    // just from the first or the latest holder.
    ASSERT_TRUE(ed.Mostrar());
    ed.Marcar(1, true);
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Contar("HistoRuedas"), 0);
  EXPECT_TRUE(Bool("Ruedas", a, "RUEDA_1"));
  const int sin = Trabajo(v_, QDate(2024, 3, 10), 32000, {}, "Revisión");
  const int e = Trabajo(v_, QDate(2024, 4, 10), 33000, {1, 7}, "");
  ASSERT_GT(e, 0);
  EXPECT_EQ(Contar("HistoRuedas"), 2);
  EXPECT_EQ(Contar("HistoRuedas", Donde("Cod_Rueda", a)), 1);
  EXPECT_EQ(Contar("HistoRuedas", Donde("Cod_Rueda", d)), 1);
  // A held position 1 alone, so it is emptied and deleted; D still holds position 2 and stays with
  // its flag for 1 cleared.
  EXPECT_EQ(Contar("Ruedas", Donde("Codigo", a)), 0);
  EXPECT_TRUE(Bool("Ruedas", d, "RUEDA_2"));
  EXPECT_FALSE(Bool("Ruedas", d, "RUEDA_1"));
  // The job without positions stays, and keeps the notes it saved (it
  // replaced nothing).
  EXPECT_EQ(Contar("Ruedas", Donde("Codigo", sin)), 1);
  EXPECT_EQ(Texto("Ruedas", sin, "OBSERVACIONES"), "Revisión");
  // Position 7 has no catalogue row: RUEDA_7 alone.
  EXPECT_TRUE(Bool("Ruedas", e, "RUEDA_7"));
  EXPECT_EQ(Num("Ruedas", e, "COD_LOCA_7"), 0);
  EXPECT_EQ(Texto("Ruedas", e, "ESTADO_7"), "");
  // Only position 1 counts towards the quantity; 7 is stored as a flag but not counted.
  EXPECT_EQ(Num("Ruedas", e, "CANTIDAD"), 1);
}

// Accept is enabled by a real difference from the stored job, not by the mere act of ticking:
// unticking 2 enables it and ticking it again disables it.
TEST_F(EditorRuedasTest, EditUntickReleasesThePosition) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 1, 10), 30000, {1, 2}, "");
  TEditorRuedas ed(ctx(), 2, v_, a);
  ASSERT_TRUE(ed.Mostrar());
  EXPECT_FALSE(ed.AceptarHabilitado());
  ed.Marcar(2, false);
  EXPECT_TRUE(ed.AceptarHabilitado());
  ed.Marcar(2, true);
  EXPECT_FALSE(ed.AceptarHabilitado());
  ed.Marcar(2, false);
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_FALSE(Bool("Ruedas", a, "RUEDA_2"));
  EXPECT_EQ(Num("Ruedas", a, "COD_LOCA_2"), 0);
  EXPECT_EQ(Texto("Ruedas", a, "S_LOCALIZACION_2"), "");
  EXPECT_EQ(Num("Ruedas", a, "CANTIDAD"), 1);
  // Giving up a position while editing is a correction, not a replacement, so no history is
  // written.
  EXPECT_EQ(Contar("HistoRuedas"), 0);
}

TEST_F(EditorRuedasTest, AcceptCommitsTotalsStockIssueAndCounters) {
  common::TRespuestasSimuladas respuestas;
  const int w = Vehiculo("5678-XYZ", 100000);
  TEditorRuedas ed(ctx(), 1, w);
  ASSERT_TRUE(ed.Mostrar());
  EXPECT_EQ(ed.Titulo(), "Añadir Neumáticos - VOLVO FH / 5678-XYZ / U-1");
  ed.Datos.Fecha = QDate(2026, 3, 1);
  ed.Datos.Kilometros = 101000;
  ed.Marcar(1, true);
  ManoObra(ed, 2, 30, dto10_, iva21_);
  Pieza(ctx(), ed, n_, 2);
  ASSERT_TRUE(ed.Aceptar());
  const int r = ed.Rueda();
  // 2 hours at 30 make 60, less 10% is 54, plus 21% tax is 65.34.
  EXPECT_NEAR(Num("Ruedas", r, "TOTAL_MOB"), 65.34, 1e-9);
  EXPECT_NEAR(Num("Ruedas", r, "TOTAL_MAT"), 229.90, 1e-9);
  // Labour plus parts: 65.34 + 229.90 = 295.24.
  EXPECT_NEAR(Num("Ruedas", r, "TOTAL"), 295.24, 1e-9);
  // The two units used come off the 8 in stock, and the issue row checked next records them.
  EXPECT_EQ(Num("StockRep", n_, "CANTIDAD"), 6);
  EXPECT_EQ(Contar("SalidaRep", Donde("Cod_Neu", r)), 1);
  EXPECT_EQ(Num("Matriculas", w, "KILOMETROS"), 101000);
  EXPECT_EQ(Texto("Ruedas", r, "S_MATRICULA"), "5678-XYZ");
  EXPECT_EQ(Marcadas(), 0);
  EXPECT_EQ(Journals(), 0);
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

// A failure at any step of Accept rolls everything back; the journals stay,
// so Cancel still removes the staged lines.
TEST_F(EditorRuedasTest, FailureInsideAcceptWritesNothing) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1}, "Juego nuevo", true);
  const int w = Vehiculo("5678-XYZ", 100000);
  // Each step is failed for a vehicle with no earlier job (w) and for one whose position 1 is held
  // by A (v_). The replacement step must report itself in both cases, or Accept would succeed for
  // w.
  for (const std::string paso : {"registro", "sustitucion", "stock", "contadores", "avisos"}) {
    SCOPED_TRACE(paso);
    for (int vehiculo : {w, v_}) {
      TEditorRuedas ed(ctx(), 1, vehiculo);
      ASSERT_TRUE(ed.Mostrar());
      ed.Datos.Fecha = QDate(2026, 3, 1);
      ed.Datos.Kilometros = 101000;
      ed.Marcar(1, true);
      ManoObra(ed, 2, 30, dto10_, iva21_);
      Pieza(ctx(), ed, n_, 2);
      // The hook throws from inside Accept, which must catch the exception, roll back and return
      // false rather than let it escape.
      ed.TrasPaso = [&](const std::string& p) {
        if (p == paso) throw std::runtime_error("disk full");
      };
      EXPECT_FALSE(ed.Aceptar());
      EXPECT_EQ(Contar("Ruedas"), 1);
      EXPECT_EQ(Num("StockRep", n_, "CANTIDAD"), 8);
      EXPECT_EQ(Contar("SalidaRep"), 0);
      EXPECT_EQ(Num("Matriculas", w, "KILOMETROS"), 100000);
      EXPECT_EQ(Num("Matriculas", v_, "KILOMETROS"), 60000);
      EXPECT_TRUE(Bool("Ruedas", a, "RUEDA_1"));
      EXPECT_EQ(Contar("HistoRuedas"), 0);
      // A's labour line must still be in the live table, since a replacement would have moved it
      // to history.
      EXPECT_EQ(Contar("HorasRepRuedas", Donde("Cod_Neu", a)), 1);
      EXPECT_EQ(Journals(), 2);
      ASSERT_FALSE(respuestas.Mostrados().empty());
      EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith(QStringLiteral("Error al AÑADIR registro.")));
      // Answers the question Cancel asks when there are staged lines to discard.
      respuestas.EnCola({0});
      EXPECT_TRUE(ed.Cancelar());
      EXPECT_EQ(Contar("RepuRuedas"), 0);
      // The line left is A's own; only the staged one is gone. Each pass thus hands the next one
      // the same starting state.
      EXPECT_EQ(Contar("HorasRepRuedas"), 1);
      EXPECT_EQ(Journals(), 0);
    }
  }
}

TEST_F(EditorRuedasTest, TwoWorkstationsAddingKeepTheirOwnLines) {
  common::TRespuestasSimuladas respuestas;
  const int w2 = Vehiculo("9999-ZZZ", 5000);
  TEditorRuedas uno(ctx(), 1, v_);
  TEditorRuedas dos(ctx2(), 1, w2);
  ASSERT_TRUE(uno.Mostrar());
  ASSERT_TRUE(dos.Mostrar());
  // The code is provisional until Accept, so staged lines of both sessions can carry the same one
  // and COD_NEU alone cannot tell whose they are. Read Rueda() again after Accept.
  EXPECT_EQ(uno.Rueda(), dos.Rueda());  // both expect the same code
  const int l1 = ManoObra(ctx(), uno, 1, 10, 0, 0);
  const int l2 = ManoObra(ctx2(), dos, 2, 10, 0, 0);
  const int l3 = ManoObra(ctx2(), dos, 3, 10, 0, 0);
  ASSERT_TRUE(uno.Aceptar());
  // The other's staged lines stay staged.
  EXPECT_EQ(Texto("HorasRepRuedas", l2, "ACCION"), "A");
  ASSERT_TRUE(dos.Aceptar());
  EXPECT_NE(uno.Rueda(), dos.Rueda());
  // The session that saves second gets a different code, and its lines must follow it. Totals
  // prove the split: 1 x 10 = 10 for one, 2 x 10 + 3 x 10 = 50 for the other.
  EXPECT_EQ(Num("HorasRepRuedas", l1, "COD_NEU"), uno.Rueda());
  EXPECT_EQ(Num("HorasRepRuedas", l2, "COD_NEU"), dos.Rueda());
  EXPECT_EQ(Num("HorasRepRuedas", l3, "COD_NEU"), dos.Rueda());
  EXPECT_NEAR(Num("Ruedas", uno.Rueda(), "TOTAL_MOB"), 10, 1e-9);
  EXPECT_NEAR(Num("Ruedas", dos.Rueda(), "TOTAL_MOB"), 50, 1e-9);

  // One session's Cancel leaves the other's staged line.
  TEditorRuedas tres(ctx(), 1, v_);
  TEditorRuedas cuatro(ctx2(), 1, w2);
  ASSERT_TRUE(tres.Mostrar());
  ASSERT_TRUE(cuatro.Mostrar());
  const int l4 = ManoObra(ctx(), tres, 1, 10, 0, 0);
  ManoObra(ctx2(), cuatro, 1, 10, 0, 0);
  respuestas.EnCola({0});
  ASSERT_TRUE(cuatro.Cancelar());
  EXPECT_EQ(Contar("HorasRepRuedas", Donde("Codigo", l4)), 1);
  EXPECT_EQ(Texto("HorasRepRuedas", l4, "ACCION"), "A");
  ASSERT_TRUE(tres.Aceptar());
  EXPECT_EQ(Num("HorasRepRuedas", l4, "COD_NEU"), tres.Rueda());
  EXPECT_EQ(Marcadas(), 0);
}

TEST_F(EditorRuedasTest, DeleteGivesStockBackAndRemovesLinesAndIssue) {
  common::TRespuestasSimuladas respuestas;
  const int w = Vehiculo("5678-XYZ", 100000);
  // Date and readings are left as the form opens with them; each job uses two units of the part,
  // so every call lowers stock by 2.
  auto nuevo = [&](int posicion) {
    TEditorRuedas ed(ctx(), 1, w);
    EXPECT_TRUE(ed.Mostrar());
    ed.Marcar(posicion, true);
    ManoObra(ed, 2, 30, dto10_, iva21_);
    Pieza(ctx(), ed, n_, 2);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Rueda();
  };
  const int r = nuevo(1);
  EXPECT_EQ(Num("StockRep", n_, "CANTIDAD"), 6);
  {
    TEditorRuedas ed(ctx(), 3, w, r);
    ASSERT_TRUE(ed.Mostrar());
    respuestas.EnCola({1});  // No: nothing happens
    EXPECT_FALSE(ed.Aceptar());
    EXPECT_EQ(Contar("Ruedas", Donde("Codigo", r)), 1);
    // The same editor can be accepted again after a No, so declining must not close or spoil it.
    respuestas.EnCola({0});
    ASSERT_TRUE(ed.Aceptar());
  }
  EXPECT_EQ(Num("StockRep", n_, "CANTIDAD"), 8);
  EXPECT_EQ(Contar("SalidaRep"), 0);
  EXPECT_EQ(Contar("RepuRuedas") + Contar("HorasRepRuedas") + Contar("Ruedas"), 0);

  // "Eliminar Todas" on two listed jobs: the same cascade for both.
  const int r1 = nuevo(1);
  // A different position from r1, otherwise this job would replace the first and leave only one to
  // delete.
  const int r2 = nuevo(2);
  EXPECT_EQ(Num("StockRep", n_, "CANTIDAD"), 4);
  estado().Derechos.fEliminar = false;
  // Returns how many jobs were deleted. Without the delete right it shows the refusal and touches
  // nothing; no answer is queued for it.
  EXPECT_EQ(EliminarTodasRuedas(ctx(), {r1, r2}), 0);
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_NE(respuestas.Mostrados().back().texto.indexOf("No tiene suficientes derechos"), -1);
  EXPECT_EQ(Contar("Ruedas"), 2);
  estado().Derechos.fEliminar = true;
  respuestas.EnCola({0});
  EXPECT_EQ(EliminarTodasRuedas(ctx(), {r1, r2}), 2);
  EXPECT_EQ(Num("StockRep", n_, "CANTIDAD"), 8);
  EXPECT_EQ(Contar("SalidaRep") + Contar("RepuRuedas") + Contar("HorasRepRuedas") + Contar("Ruedas"), 0);
}

TEST_F(EditorRuedasTest, FailureInsideDeleteChangesNothing) {
  common::TRespuestasSimuladas respuestas;
  TEditorRuedas alta(ctx(), 1, v_);
  ASSERT_TRUE(alta.Mostrar());
  alta.Marcar(1, true);
  Pieza(ctx(), alta, n_, 2);
  ASSERT_TRUE(alta.Aceptar());
  // Deletion has its own step names. The same job is used in every pass, so each rollback must be
  // complete for the next pass to start.
  for (const std::string paso : {"stock", "lineas", "registro"}) {
    SCOPED_TRACE(paso);
    TEditorRuedas ed(ctx(), 3, v_, alta.Rueda());
    ASSERT_TRUE(ed.Mostrar());
    ed.TrasPaso = [&](const std::string& p) {
      if (p == paso) throw std::runtime_error("disk full");
    };
    respuestas.EnCola({0});
    EXPECT_FALSE(ed.Aceptar());
    EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith(QStringLiteral("Error al ELIMINAR registro.")));
    // Stays at 6, the level after the job took its 2 units; 8 would mean the return to stock had
    // survived the rollback.
    EXPECT_EQ(Num("StockRep", n_, "CANTIDAD"), 6);
    EXPECT_EQ(Contar("SalidaRep"), 1);
    EXPECT_EQ(Contar("RepuRuedas"), 1);
    EXPECT_EQ(Contar("Ruedas"), 1);
  }
}

TEST_F(EditorRuedasTest, Refusals) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1, 2}, "");
  // A single S in any state column blocks editing, even at position 24, which this job does not
  // hold.
  Cambiar("Ruedas", a, {{"ESTADO_24", "S"}});
  TEditorRuedas ed(ctx(), 2, v_, a);
  EXPECT_FALSE(ed.Mostrar());
  ASSERT_FALSE(respuestas.Mostrados().empty());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No se pueden modificar registros con Neumáticos SUSTITUIDOS");

  TEditorRuedas alta(ctx(), 1, v_);
  ASSERT_TRUE(alta.Mostrar());
  const QString carpeta = QString::fromStdString(carpeta_);
  struct TCaso {
    QString ruta;
    const char* texto;
  };
  // None of these files is created here, so the first two and the last also show that the
  // character and length checks come before the search for the file. The last name alone has 264
  // characters, over the limit of 250.
  for (const TCaso& c : {TCaso{carpeta + "/factura_ł.pdf", "El nombre del fichero tiene caracteres no admitidos"},
                         TCaso{carpeta + "/fac\ttura.pdf", "El nombre del fichero tiene caracteres no admitidos"},
                         TCaso{carpeta + "/no_esta.pdf", "No encuentro el fichero"},
                         TCaso{carpeta + "/" + QString(260, 'a') + ".pdf",
                               "La ruta es demasiado larga: admite 250 caracteres."}}) {
    EXPECT_FALSE(alta.ElegirAnverso(c.ruta));
    EXPECT_EQ(respuestas.Mostrados().back().texto, c.texto);
    EXPECT_FALSE(alta.ElegirReverso(c.ruta));
  }
  EXPECT_TRUE(alta.Datos.Anverso.isEmpty());
  EXPECT_TRUE(alta.Datos.Reverso.isEmpty());
  // A blank date keeps Accept disabled.
  alta.Datos.Fecha = QDate();
  EXPECT_FALSE(alta.AceptarHabilitado());
  // Accept refuses by itself too, not only through the disabled button.
  EXPECT_FALSE(alta.Aceptar());
  EXPECT_EQ(Contar("Ruedas"), 1);
}

TEST_F(EditorRuedasTest, AnHoursOnlyVehicleLeavesTheKilometresEmpty) {
  // CONTROL_MANTTO 1 means counted in hours only. The form opens with the vehicle's 1200 hours,
  // and the kilometres must be stored as null, not as 0.
  const int horas = Insertar("Matriculas", {{"MATRICULA", "GRUA-1"}, {"CONTROL_MANTTO", 1}, {"TOTAL_HORAS", 1200.0}});
  TEditorRuedas ed(ctx(), 1, horas);
  ASSERT_TRUE(ed.Mostrar());
  EXPECT_FALSE(ed.KilometrosHabilitados());
  EXPECT_EQ(ed.Datos.Horas, 1200.0);
  ed.Marcar(1, true);
  ASSERT_TRUE(ed.Aceptar());
  EXPECT_TRUE(EsNulo("Ruedas", ed.Rueda(), "KILOMETROS"));
  EXPECT_EQ(Num("Ruedas", ed.Rueda(), "HORAS"), 1200.0);
  // Edited, it stays empty; a kilometre vehicle's job keeps its reading.
  {
    TEditorRuedas edita(ctx(), 2, horas, ed.Rueda());
    ASSERT_TRUE(edita.Mostrar());
    // Some field has to change, as Accept stays disabled on an untouched job.
    edita.Datos.Factura = "F-9";
    ASSERT_TRUE(edita.Aceptar());
  }
  EXPECT_TRUE(EsNulo("Ruedas", ed.Rueda(), "KILOMETROS"));
  const int km = Trabajo(v_, QDate(2024, 5, 10), 0, {1}, "");
  ASSERT_GT(km, 0);
  // A reading of 0 on a vehicle that counts kilometres is a value and must not turn into null.
  EXPECT_FALSE(EsNulo("Ruedas", km, "KILOMETROS"));
}

// The other way round: a vehicle counted in kilometres only has no hours on
// its jobs, added or edited; a vehicle counted both ways keeps both.
TEST_F(EditorRuedasTest, AKilometresOnlyVehicleLeavesTheHoursEmpty) {
  const int km = Trabajo(v_, QDate(2024, 5, 10), 60100, {1}, "");
  ASSERT_GT(km, 0);
  EXPECT_TRUE(EsNulo("Ruedas", km, "HORAS"));
  EXPECT_EQ(Num("Ruedas", km, "KILOMETROS"), 60100.0);
  {
    TEditorRuedas edita(ctx(), 2, v_, km);
    ASSERT_TRUE(edita.Mostrar());
    EXPECT_FALSE(edita.HorasHabilitadas());
    edita.Datos.Factura = "F-1";
    ASSERT_TRUE(edita.Aceptar());
  }
  EXPECT_TRUE(EsNulo("Ruedas", km, "HORAS"));
  // Hours typed on a job stored without them are kept.
  {
    TEditorRuedas edita(ctx(), 2, v_, km);
    ASSERT_TRUE(edita.Mostrar());
    // Set directly in Datos although the hours field is disabled for this vehicle: a value that is
    // present is saved, and only an absent one stays null.
    edita.Datos.Horas = 15;
    ASSERT_TRUE(edita.Aceptar());
  }
  EXPECT_EQ(Num("Ruedas", km, "HORAS"), 15.0);

  const int ambos =
      Insertar("Matriculas",
               {{"MATRICULA", "MIXTO-1"}, {"CONTROL_MANTTO", 2}, {"KILOMETROS", 500}, {"TOTAL_HORAS", 0.0}});
  const int mixto = Trabajo(ambos, QDate(2024, 5, 10), 500, {1}, "");
  ASSERT_GT(mixto, 0);
  EXPECT_FALSE(EsNulo("Ruedas", mixto, "HORAS"));
  EXPECT_FALSE(EsNulo("Ruedas", mixto, "KILOMETROS"));
}

// A replacement's history rows leave empty what the jobs leave empty: the
// hours of a vehicle counted in kilometres only, the kilometres of one
// counted in hours only.
TEST_F(EditorRuedasTest, AReplacementLeavesTheCounterTheVehicleDoesNotKeepEmpty) {
  const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1}, "");
  ASSERT_GT(Trabajo(v_, QDate(2025, 3, 10), 60000, {1}, ""), 0);
  const std::vector<int> km = Codigos("HistoRuedas", Donde("Cod_Rueda", a));
  ASSERT_EQ(km.size(), 1u);
  EXPECT_EQ(Num("HistoRuedas", km[0], "KM_SUSTI"), 40000);
  EXPECT_EQ(Num("HistoRuedas", km[0], "KM_RUEDA"), 20000);
  EXPECT_TRUE(EsNulo("HistoRuedas", km[0], "HORAS_SUSTI"));
  EXPECT_TRUE(EsNulo("HistoRuedas", km[0], "HORAS_RUEDA"));

  const int grua =
      Insertar("Matriculas", {{"MATRICULA", "GRUA-1"}, {"CONTROL_MANTTO", 1}, {"TOTAL_HORAS", 1200.0}});
  // Gives 0 when Accept fails, so the caller's check for a code above 0 catches it. Both jobs use
  // position 2, which makes the second replace the first.
  auto trabajo_horas = [&](const QDate& fecha, double horas) {
    TEditorRuedas ed(ctx(), 1, grua);
    EXPECT_TRUE(ed.Mostrar());
    ed.Datos.Fecha = fecha;
    ed.Datos.Horas = horas;
    ed.Marcar(2, true);
    return ed.Aceptar() ? ed.Rueda() : 0;
  };
  const int b = trabajo_horas(QDate(2024, 5, 10), 1000);
  ASSERT_GT(trabajo_horas(QDate(2025, 3, 10), 1250), 0);
  const std::vector<int> horas = Codigos("HistoRuedas", Donde("Cod_Rueda", b));
  ASSERT_EQ(horas.size(), 1u);
  EXPECT_EQ(Num("HistoRuedas", horas[0], "HORAS_SUSTI"), 1000.0);
  // Worked out like the kilometres: 1250 - 1000 = 250. With no kilometres on either job, both
  // kilometre columns stay null instead of showing a difference of 0.
  EXPECT_EQ(Num("HistoRuedas", horas[0], "HORAS_RUEDA"), 250.0);
  EXPECT_TRUE(EsNulo("HistoRuedas", horas[0], "KM_SUSTI"));
  EXPECT_TRUE(EsNulo("HistoRuedas", horas[0], "KM_RUEDA"));
}

}  // namespace
}  // namespace ruedas::testing
