// Readings history: a move per reading with its trailer rows, a reading
// added meanwhile staying live, the return with new codes, deleting a
// history reading with its trailer rows, the vehicle's history deletion
// taking its readings, and readings tagged with a record moving with it.
#include <gtest/gtest.h>

#include "app/controls/historico_lecturas.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

// Moves kilometre and hour readings between the live tables and the history ones, in both
// directions, and checks by counts where each row ended up. A live reading's trailer rows point to
// it through COD_KM, and the history reading keeps that former code in its own COD_KM, which is
// how the two are matched again. A returned reading gets a new code, so the tests look it up by
// date or by tag and then check that its trailer row follows. The fixture's helpers build a
// reading and its trailer row with the distance worked out from the two figures.
class HistoricoLecturasTest : public ControlesTest {
 protected:
  // The fields in mas are appended to the row, which is how a test tags a reading with a record,
  // for example COD_AVER 5.
  int Km(int vehiculo, const QDate& fecha, int anterior, int actual, const TFila& mas = {}) {
    TFila f = {{"MATRICULA", vehiculo}, {"FECHA", calc::DiaMotor(fecha)}, {"KM_ANTERIOR", anterior},
               {"KM_ACTUAL", actual}, {"RECORRIDO", actual - anterior}};
    f.insert(f.end(), mas.begin(), mas.end());
    return Insertar("Kilometros", f);
  }
  // Joined to its reading by COD_KM alone; the distance is the difference, so 500 to 600 stores
  // 100.
  int Remolque(int lectura, int inicio, int fin) {
    return Insertar("KmRemolques", {{"COD_KM", lectura}, {"MATRI_VEHI", a_}, {"KM_INICIO", inicio}, {"KM_FIN", fin},
                                    {"RECORRIDO", fin - inicio}});
  }
  static std::string Donde(const char* campo, int v) { return std::string("Where ") + campo + " = " + std::to_string(v); }
};

TEST_F(HistoricoLecturasTest, MoveTakesTheReadingsInRangeWithTheirTrailerRowsAndReturnsThem) {
  const int r1 = Km(a_, QDate(2025, 1, 10), 1000, 1100);
  Remolque(r1, 500, 600);
  const int r2 = Km(a_, QDate(2025, 2, 10), 1100, 1200);
  Km(b_, QDate(2025, 1, 5), 10, 20);
  int nueva = 0;
  // The condition selects vehicles, not readings, so it leaves out b_, whose reading is inside the
  // dates; r2 is left out by the upper date.
  const int movidas = PasarKmHistorico(ctx(), " Where Codigo = " + std::to_string(a_), QDate(), QDate(2025, 1, 31),
                                       [&](int) {
                                         // Adds a reading within the range while the move is under
                                         // way, and once only thanks to the check on nueva. It
                                         // must stay live: the move takes just the readings it had
                                         // selected, hence a result of 1.
                                         if (nueva == 0) nueva = Km(a_, QDate(2025, 1, 20), 1050, 1060);
                                       });
  EXPECT_EQ(movidas, 1);
  ASSERT_EQ(Contar("HistoKilometros"), 1);
  EXPECT_EQ(Contar("HistoKilometros", Donde("Cod_Km", r1)), 1);
  EXPECT_EQ(Contar("HistoKmRemolques", Donde("Cod_Km", r1)), 1);
  EXPECT_EQ(Contar("KmRemolques"), 0);
  EXPECT_EQ(Contar("Kilometros", Donde("Codigo", r2)), 1);
  EXPECT_EQ(Contar("Kilometros", Donde("Codigo", nueva)), 1);
  EXPECT_EQ(Contar("Kilometros", Donde("Matricula", b_)), 1);
  // The move also leaves the vehicle's own record in the history.
  EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", a_)), 1);

  EXPECT_EQ(DevolverKm(ctx(), a_, QDate(), QDate()), 1);
  EXPECT_EQ(Contar("HistoKilometros"), 0);
  EXPECT_EQ(Contar("HistoKmRemolques"), 0);
  // Found by its date because the code changed on return; the trailer row must then point to the
  // new code and not to r1.
  const auto codigos = Textos("Kilometros", "CODIGO", "Where Fecha = '2025-01-10'");
  ASSERT_EQ(codigos.size(), 1u);
  const int n = std::stoi(codigos.front());
  EXPECT_NE(n, r1);
  EXPECT_EQ(Contar("KmRemolques", Donde("Cod_Km", n)), 1);
}

TEST_F(HistoricoLecturasTest, ReturnedReadingWithoutFormerCodeTakesNoTrailerRows) {
  // Neither this row nor the trailer row has a COD_KM. Two missing codes must not count as a
  // match, so the reading returns alone and the trailer row stays in the history.
  Insertar("HistoKilometros", {{"MATRICULA", a_}, {"FECHA", Dia(2025, 1, 1)}, {"KM_ACTUAL", 10}});
  Insertar("HistoKmRemolques", {{"MATRI_VEHI", a_}, {"KM_FIN", 5}});
  EXPECT_EQ(DevolverKm(ctx(), a_, QDate(), QDate()), 1);
  EXPECT_EQ(Contar("Kilometros"), 1);
  EXPECT_EQ(Contar("KmRemolques"), 0);
  EXPECT_EQ(Contar("HistoKmRemolques"), 1);
}

TEST_F(HistoricoLecturasTest, DeletingAHistoryReadingTakesItsTrailerRows) {
  // h is the history row's own code and 77 the one the reading had when live. The deletion
  // receives h but must find the trailer rows by 77, leaving the one of 78.
  const int h = Insertar("HistoKilometros", {{"MATRICULA", a_}, {"COD_KM", 77}});
  Insertar("HistoKmRemolques", {{"COD_KM", 77}, {"MATRI_VEHI", a_}});
  Insertar("HistoKmRemolques", {{"COD_KM", 78}, {"MATRI_VEHI", a_}});
  EXPECT_TRUE(BorrarHistoKm(ctx(), h));
  EXPECT_EQ(Contar("HistoKilometros"), 0);
  EXPECT_EQ(Contar("HistoKmRemolques"), 1);
}

TEST_F(HistoricoLecturasTest, HourMoveTakesVehiclesWithHoursAndReturnsThem) {
  // The vehicle condition is empty and the dates open, so what keeps the reading of b_ live is
  // that its vehicle was given no hours here.
  Cambiar("Matriculas", a_, {{"TOTAL_HORAS", 300.0}});
  Insertar("HorasTrab", {{"MATRICULA", a_}, {"FECHA", Dia(2025, 1, 1)}, {"HORAS_ANT", 100.0}, {"HORAS_ACT", 150.0}});
  Insertar("HorasTrab", {{"MATRICULA", b_}, {"FECHA", Dia(2025, 1, 1)}, {"HORAS_ANT", 1.0}, {"HORAS_ACT", 2.0}});
  EXPECT_EQ(PasarHorasHistorico(ctx(), "", QDate(), QDate()), 1);
  EXPECT_EQ(Contar("HistoHorasTrab", Donde("Matricula", a_)), 1);
  EXPECT_EQ(Contar("HorasTrab", Donde("Matricula", b_)), 1);
  EXPECT_EQ(DevolverHoras(ctx(), a_, QDate(), QDate()), 1);
  EXPECT_EQ(Contar("HorasTrab"), 2);
  EXPECT_EQ(Contar("HistoHorasTrab"), 0);
}

TEST_F(HistoricoLecturasTest, VehicleHistoryDeletionTakesItsReadings) {
  // Puts the vehicle in the history first, since that is the record to be deleted.
  calc::CopiarRegistroMatri(ctx(), a_);
  Insertar("HistoKilometros", {{"MATRICULA", a_}});
  Insertar("HistoHorasTrab", {{"MATRICULA", a_}});
  // The two vehicle fields differ on purpose: the row goes because MATRI_VEHI is a_, although
  // MATRICULA names b_.
  Insertar("HistoKmRemolques", {{"MATRI_VEHI", a_}, {"MATRICULA", b_}});
  Insertar("HistoKilometros", {{"MATRICULA", b_}});
  EXPECT_EQ(calc::BorrarMatriculaHisto(ctx(), a_, [](const QString&) { return true; }, {}),
            calc::TResultadoBorrado::Borrado);
  EXPECT_EQ(Contar("HistoKilometros"), 1);
  EXPECT_EQ(Contar("HistoHorasTrab"), 0);
  EXPECT_EQ(Contar("HistoKmRemolques"), 0);
}

TEST_F(HistoricoLecturasTest, TaggedReadingsMoveWithTheirRecord) {
  calc::TConjuntoHistorico averias = calc::ConjuntoHistorico("Averias");
  // Set on this test's own copy of the set; it names the field by which readings are tied to the
  // record.
  averias.campo_lecturas = "COD_AVER";
  const int k = Km(a_, QDate(2025, 1, 1), 10, 20, {{"COD_AVER", 5}});
  Remolque(k, 1, 11);
  Km(a_, QDate(2025, 1, 2), 20, 30, {{"COD_AVER", 6}});
  Insertar("HorasTrab", {{"MATRICULA", a_}, {"COD_AVER", 5}});
  {
    calc::TUnidadTrabajo uow(ctx());
    // The first number is the record's tag before the move and the second its tag after it; true
    // goes to the history. The caller opens the unit of work and confirms it, so the readings move
    // together with whatever else it holds. The reading tagged 6 stays.
    MoverLecturasEtiquetadas(ctx(), averias, 5, 5, true);
    uow.Confirmar();
  }
  EXPECT_EQ(Contar("Kilometros"), 1);
  EXPECT_EQ(Contar("HistoKilometros", Donde("Cod_Km", k)), 1);
  EXPECT_EQ(Contar("HistoKmRemolques", Donde("Cod_Km", k)), 1);
  EXPECT_EQ(Contar("HistoHorasTrab", Donde("Cod_Aver", 5)), 1);
  {
    calc::TUnidadTrabajo uow(ctx());
    // The record returns under another code, so the tag changes from 5 to 9 on the way back.
    MoverLecturasEtiquetadas(ctx(), averias, 5, 9, false);
    uow.Confirmar();
  }
  EXPECT_EQ(Contar("HistoKilometros"), 0);
  EXPECT_EQ(Contar("HistoKmRemolques"), 0);
  const auto codigos = Textos("Kilometros", "CODIGO", Donde("Cod_Aver", 9));
  ASSERT_EQ(codigos.size(), 1u);
  EXPECT_EQ(Contar("KmRemolques", Donde("Cod_Km", std::stoi(codigos.front()))), 1);
  EXPECT_EQ(Contar("HorasTrab", Donde("Cod_Aver", 9)), 1);
}

}  // namespace
}  // namespace controles::testing
