// History moves and returns as declared sets, the vehicle's history copy,
// and the deletions of a vehicle's or machine's history.
#include <gtest/gtest.h>

#include "app/calc/historico.h"
#include "schema/schema.h"
#include "tests/app/calc/calc_fixture.h"

namespace calc::testing {
namespace {

// Checks the declared history sets against the schema, then moves breakdowns to history and back
// and deletes whole histories, reading the live and the history tables after each step.
// THistoryMover picks master records by a condition and carries their child lines along in both
// directions; CopiarRegistroMatri keeps one history row per vehicle. The deletion tests use a
// confirm and a warn callback, and hold a lock from a second workstation to show that a failed
// deletion leaves the data whole. Tabla gives null for an unknown name, so its result is asserted
// before use.
const schema::TTableDef* Tabla(const std::string& nombre) {
  return schema::FindTable(schema::TDatabaseKind::Main, nombre);
}

TEST(Historico, DeclaredTablesAndFieldsExist) {
  for (const TConjuntoHistorico& c : ConjuntosHistorico()) {
    SCOPED_TRACE(c.nombre);
    ASSERT_NE(Tabla(c.tabla), nullptr);
    ASSERT_NE(Tabla(c.histo), nullptr);
    // A set may leave its history key empty, and then there is no field to look up.
    if (!c.clave_histo.empty()) {
      EXPECT_NE(Tabla(c.histo)->FindField(c.clave_histo), nullptr);
    }
    // A set without a master (purchase orders, warehouse movements) names no master field.
    if (c.maestro != TMaestroHistorico::Ninguno) {
      EXPECT_NE(Tabla(c.tabla)->FindField(c.campo_maestro), nullptr);
    }
    for (const THijoHistorico& h : c.hijos) {
      ASSERT_NE(Tabla(h.tabla), nullptr) << h.tabla;
      ASSERT_NE(Tabla(h.histo), nullptr) << h.histo;
      // The link has one name for both sides, so it must exist in the live child table and in its
      // history table.
      EXPECT_NE(Tabla(h.tabla)->FindField(h.enlace), nullptr) << h.tabla;
      EXPECT_NE(Tabla(h.histo)->FindField(h.enlace), nullptr) << h.histo;
    }
  }
  for (const std::string& t : TablasHistoricoVehiculo()) {
    ASSERT_NE(Tabla(t), nullptr) << t;
    // Two of these tables hold the vehicle under MATRI_VEHI; a deletion that used MATRICULA for
    // them would fail.
    EXPECT_NE(Tabla(t)->FindField(t == "HistoSaleRep" || t == "HistoKmRemolques" ? "MATRI_VEHI" : "MATRICULA"), nullptr)
        << t;
  }
  for (const std::string& t : TablasHistoricoEquipo()) {
    ASSERT_NE(Tabla(t), nullptr) << t;
    EXPECT_NE(Tabla(t)->FindField("COD_EQUIPO"), nullptr) << t;
  }
}

class HistoricoTest : public CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    v_ = Insertar("Matriculas", {{"MATRICULA", "1234-ABC"}, {"KILOMETROS", 5000}});
  }
  // Adds a breakdown with one parts line and one labour line, so a complete move shows as a count
  // of 1 in three tables.
  int Averia(const std::string& taller) {
    const int a = Insertar("Averias", {{"MATRICULA", v_}, {"S_TALLER", taller}});
    Insertar("RepuAverias", {{"COD_AVERIA", a}, {"MATRICULA", v_}, {"REPUESTOS", "FILTRO"}});
    Insertar("HorasRepAver", {{"COD_AVERIA", a}, {"MATRICULA", v_}, {"HORAS_TRABAJO", 2.0}});
    return a;
  }
  int v_ = 0;
};

TEST_F(HistoricoTest, BreakdownGoesToHistoryWithItsLinesAndComesBack) {
  const int a = Averia("SUR");
  // Does not match the condition below; it shows that the move leaves other breakdowns and their
  // lines alone.
  const int otra = Averia("NORTE");
  THistoryMover mover(ctx(), ConjuntoHistorico("Averias"));
  // The result counts breakdowns, not rows: 1, although two child lines moved with it.
  EXPECT_EQ(mover.MoverAHistorico(" Where S_Taller = 'SUR'"), 1);
  EXPECT_EQ(Contar("Averias"), 1);
  EXPECT_EQ(Contar("RepuAverias", "Where Cod_Averia = " + std::to_string(a)), 0);
  EXPECT_EQ(Contar("HistoAverias", "Where Cod_Averia = " + std::to_string(a)), 1);
  EXPECT_EQ(Contar("HistoRepuAver", "Where Cod_Averia = " + std::to_string(a)), 1);
  EXPECT_EQ(Contar("HistoHorRepAver", "Where Cod_Averia = " + std::to_string(a)), 1);
  // The move also copies the vehicle's own record to history, keyed by Cod_Matri.
  EXPECT_EQ(Contar("HistoMatriculas", "Where Cod_Matri = " + std::to_string(v_)), 1);
  EXPECT_EQ(Contar("RepuAverias", "Where Cod_Averia = " + std::to_string(otra)), 1);

  // In history the breakdown is found by Cod_Averia, which holds the code it had while live.
  EXPECT_EQ(mover.DevolverDeHistorico(" Where Cod_Averia = " + std::to_string(a)), 1);
  EXPECT_EQ(Contar("HistoAverias"), 0);
  EXPECT_EQ(Contar("HistoRepuAver"), 0);
  const std::vector<std::string> talleres = Textos("Averias", "S_TALLER");
  EXPECT_EQ(talleres.size(), 2u);
  // Looked up by workshop because the record returns under a new code. Its lines must be linked to
  // that code, or they would be left without a breakdown.
  TConsulta nueva(ctx(), TBase::Principal, {"Select Codigo Into Memory DbN from Averias Where S_Taller = 'SUR'"});
  nueva.Abrir();
  const int codigo = Entero(nueva.Campo("CODIGO"));
  EXPECT_NE(codigo, a);
  EXPECT_EQ(Contar("RepuAverias", "Where Cod_Averia = " + std::to_string(codigo)), 1);
  EXPECT_EQ(Contar("HorasRepAver", "Where Cod_Averia = " + std::to_string(codigo)), 1);
}

TEST_F(HistoricoTest, ARecordAddedMeanwhileStaysLive) {
  Averia("SUR");
  THistoryMover mover(ctx(), ConjuntoHistorico("Averias"));
  int nueva = 0;
  mover.TrasCopiar = [&](int) {
    // The hook adds a record that matches the condition after the copying has begun; the check on
    // nueva limits it to one insertion.
    if (nueva == 0) nueva = Insertar("Averias", {{"MATRICULA", v_}, {"S_TALLER", "SUR"}});
  };
  EXPECT_EQ(mover.MoverAHistorico(" Where S_Taller = 'SUR'"), 1);
  // The deletion has to go by the records copied. Running the condition again would delete this
  // one without a history copy.
  EXPECT_EQ(Contar("Averias", "Where Codigo = " + std::to_string(nueva)), 1);
  EXPECT_EQ(Contar("HistoAverias"), 1);
}

TEST_F(HistoricoTest, VehicleHistoryCopyIsRefreshedNotDoubled) {
  CopiarRegistroMatri(ctx(), v_);
  Cambiar("Matriculas", v_, {{"KILOMETROS", 7000}});
  // The second copy has to update the existing row: one row stays, now with 7000 kilometres
  // instead of 5000.
  CopiarRegistroMatri(ctx(), v_);
  EXPECT_EQ(Contar("HistoMatriculas"), 1);
  EXPECT_EQ(Contar("HistoMatriculas", "Where Kilometros = 7000 and Cod_Matri = " + std::to_string(v_)), 1);
}

TEST_F(HistoricoTest, VehicleHistoryDeleteIsAllOrNothing) {
  std::vector<std::string> avisos;
  const auto avisar = [&](const QString& titulo, const QString&) { avisos.push_back(titulo.toStdString()); };
  const auto si = [](const QString&) { return true; };
  // With no history at all the call stops here, although the user has rights and the callback
  // would say yes.
  EXPECT_EQ(BorrarMatriculaHisto(ctx(), v_, si, avisar), TResultadoBorrado::HistoricoVacio);
  CopiarRegistroMatri(ctx(), v_);
  Insertar("HistoAverias", {{"MATRICULA", v_}});
  Insertar("HistoGrupAverReali", {{"MATRICULA", v_}, {"COD_AVERIA", 1}});
  // This table is shared by vehicles and equipment. The row has no vehicle and must outlive the
  // deletion.
  Insertar("HistoGrupAverReali", {{"COD_EQUIPO", 3}, {"COD_AVERIA", 1}});  // an equipment's
  const int rueda = Insertar("HistoRuedas", {{"MATRICULA", v_}});
  Insertar("HistoSaleRep", {{"MATRI_VEHI", v_}});
  estado().Derechos.fEliminar = false;
  EXPECT_EQ(BorrarMatriculaHisto(ctx(), v_, si, avisar), TResultadoBorrado::SinDerechos);
  estado().Derechos.fEliminar = true;
  // The user declines, so nothing may be deleted; the row counts further down cover this call too.
  EXPECT_EQ(BorrarMatriculaHisto(ctx(), v_, [](const QString&) { return false; }, avisar),
            TResultadoBorrado::Cancelado);
  // Three refused calls have left two warnings, so one of the three outcomes is returned without a
  // message.
  EXPECT_EQ(avisos, (std::vector<std::string>{"Error al eliminar Matrícula.", "Atención"}));
  {
    TTabla bloqueo(ctx2(), TBase::Principal, "HistoRuedas");
    ASSERT_TRUE(bloqueo->Locate("CODIGO", rueda));
    // Editing the row from the second workstation locks it, so the deletion fails at this table.
    // The Cancel at the end of the block frees it for the later attempt.
    bloqueo->Edit();
    EXPECT_THROW(BorrarMatriculaHisto(ctx(), v_, si, avisar), engine::EDatabaseError);
    bloqueo->Cancel();
  }
  // Tables other than the locked one still have their rows too, so the failure undid whatever had
  // been deleted before it.
  EXPECT_EQ(Contar("HistoAverias"), 1);
  EXPECT_EQ(Contar("HistoSaleRep"), 1);
  EXPECT_EQ(Contar("HistoMatriculas"), 1);
  EXPECT_EQ(BorrarMatriculaHisto(ctx(), v_, si, avisar), TResultadoBorrado::Borrado);
  for (const char* t : {"HistoAverias", "HistoRuedas", "HistoSaleRep", "HistoMatriculas"}) EXPECT_EQ(Contar(t), 0) << t;
  EXPECT_EQ(Contar("HistoGrupAverReali"), 1);
  EXPECT_EQ(Contar("HistoGrupAverReali", "Where Cod_Equipo = 3"), 1);
}

TEST_F(HistoricoTest, EquipmentHistoryAndMaintenanceLines) {
  Insertar("HistoAverEqui", {{"COD_EQUIPO", 4}});
  Insertar("HistoHorRepMttoEqui", {{"COD_EQUIPO", 4}});
  // A second machine with history in the same table; its row is the one still counted after
  // machine 4 is cleared.
  Insertar("HistoAverEqui", {{"COD_EQUIPO", 5}});
  BorrarHistoricoEquipo(ctx(), 4);
  EXPECT_EQ(Contar("HistoAverEqui"), 1);
  EXPECT_EQ(Contar("HistoHorRepMttoEqui"), 0);
  Insertar("TareasManttoRealizadas", {{"COD_MANTTO", 8}, {"TAREA", 1}});
  Insertar("PromedioMantto", {{"COD_MANTTO", 8}});
  // An empty second name means that there is no second table: just the tasks are deleted and
  // reported, and the averages stay.
  EXPECT_EQ(BorrarLineasMantto(ctx(), "TareasManttoRealizadas", "", 8), TTablasEscritas{"TareasManttoRealizadas"});
  EXPECT_EQ(Contar("PromedioMantto"), 1);
  // The task lines of code 8 are already gone. Finding none is no error, and the second table is
  // still cleared.
  BorrarLineasMantto(ctx(), "TareasManttoRealizadas", "PromedioMantto", 8);
  EXPECT_EQ(Contar("PromedioMantto"), 0);
}

}  // namespace
}  // namespace calc::testing
