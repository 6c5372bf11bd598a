// The personnel reports' staged tables and sums.
#include <gtest/gtest.h>

#include "app/catalogues/informes_personal.h"
#include "tests/app/catalogues/catalogos_fixture.h"

namespace catalogos::testing {
namespace {

TEST(InformesPersonal, SelectionTextAndLabourTables) {
  EXPECT_EQ(TextoSeleccionPersonal({}), "");
  EXPECT_EQ(TextoSeleccionPersonal({3, 7, 2, 1}), " Where Codigo = 7 and Empresa = 3 and Estado_Persona = '1' and Cargo = 2");
  TCriteriosHoras c;
  EXPECT_EQ(TablasHoras(c), (std::vector<std::string>{"HorasRepAccidentes", "HorasRepAver", "HorRepAverEqui",
                                                      "HorasRepMantto", "HorRepManttoEqui", "HorasRepRuedas"}));
  c.mantenimiento = true;
  EXPECT_EQ(TablasHoras(c), (std::vector<std::string>{"HorasRepMantto", "HorRepManttoEqui"}));
}

class InformesPersonalTest : public CatalogoTest {};

TEST_F(InformesPersonalTest, PersonnelSheetsStageTheChosenPeople) {
  const int a = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}, {"S_EMPRESA", "NORTE"}});
  Insertar("Conductores", {{"CONDUCTOR", "BEA"}, {"ESTADO_PERSONA", "2"}});
  EXPECT_EQ(PrepararListaConductores(ctx(), {}), 2);
  EXPECT_EQ(PrepararListaConductores(ctx(), {0, 0, 0, 0}), 1);
  EXPECT_EQ(Contar("ListaConductores", "", calc::TBase::Local), 1);
  EXPECT_EQ(Textos("ListaConductores", "CONDUCTOR", "", calc::TBase::Local), std::vector<std::string>{"ANA"});
  EXPECT_EQ(Textos("ListaConductores", "S_EMPRESA", "", calc::TBase::Local), std::vector<std::string>{"NORTE"});
  EXPECT_EQ(Contar("ListaConductores", "Where Cod_Conductor = " + std::to_string(a), calc::TBase::Local), 1);
  // Nothing chosen matches: the report says so.
  EXPECT_EQ(PrepararListaConductores(ctx(), {99, 0, 0, -1}), 0);
  common::TRespuestasSimuladas respuestas;
  EXPECT_EQ(InformeConductores(ctx()).PageCount(), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
}

TEST_F(InformesPersonalTest, WorkHoursStagingAndSums) {
  const int ana = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}, {"EMPRESA", 4},
                                           {"S_EMPRESA", "NORTE"}});
  const int otro = Insertar("Conductores", {{"CONDUCTOR", "OTRO"}, {"ESTADO_PERSONA", "2"}});
  Insertar("HorasRepMantto", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"MATRICULA", 1}, {"S_MATRICULA", "1234ABC"},
                              {"FECHA", Dia(2026, 3, 2)}, {"HORAS_TRABAJO", 2.5}, {"TOTAL", 50.0}});
  Insertar("HorasRepAver", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"FECHA", Dia(2026, 3, 2)},
                            {"HORAS_TRABAJO", 3.0}, {"TOTAL", 60.0}, {"BASE_IMPONIBLE", 10.0}});
  Insertar("HorRepManttoEqui", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"COD_EQUIPO", 9},
                                {"S_EQUIPO", "CARRETILLA 1"}, {"FECHA", Dia(2026, 3, 5)},
                                {"HORAS_TRABAJO", 1.0}});
  Insertar("HorasRepRuedas", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"HORAS_TRABAJO", 4.0}});  // no date
  Insertar("HorasRepAccidentes", {{"OPERARIO", otro}, {"S_OPERARIO", "OTRO"}, {"FECHA", Dia(2026, 3, 2)},
                                  {"HORAS_TRABAJO", 7.0}});
  Insertar("HorasRepAver", {{"OPERARIO", 999}, {"S_OPERARIO", "NADIE"}, {"HORAS_TRABAJO", 1.0}});

  // No kind ticked, no state: the six tables, everyone in any state.
  TCriteriosHoras c;
  EXPECT_EQ(PrepararListaHorTraPer(ctx(), c), 5);
  EXPECT_EQ(Contar("ListaHorTraPer", "Where S_Operario = 'NADIE'", calc::TBase::Local), 0);
  // The machine's text in the plate column; the person's company.
  EXPECT_EQ(Textos("ListaHorTraPer", "S_MATRICULA", "Where Matricula = 9", calc::TBase::Local),
            std::vector<std::string>{"CARRETILLA 1"});
  EXPECT_EQ(Contar("ListaHorTraPer", "Where S_Empresa = 'NORTE'", calc::TBase::Local), 4);

  // Hours only: ANA's two rows of 2 March are one line of 5,50.
  const std::vector<TLineaHoras> lineas = HorasPorDia(ctx());
  int dia2 = 0;
  for (const TLineaHoras& l : lineas) {
    if (l.operario == "ANA" && l.fecha == QDate(2026, 3, 2)) {
      ++dia2;
      EXPECT_DOUBLE_EQ(l.horas, 5.5);
    }
  }
  EXPECT_EQ(dia2, 1);
  const TSumasHoras ana_sumas = SumasOperario(ctx(), "ANA");
  EXPECT_DOUBLE_EQ(ana_sumas.horas, 10.5);
  EXPECT_DOUBLE_EQ(ana_sumas.total, 110);
  EXPECT_DOUBLE_EQ(SumasTotales(ctx()).horas, 17.5);

  // A date limit drops the row without a date; a state selects the people.
  c.desde = QDate(2026, 3, 1);
  c.personas.estado = 0;
  EXPECT_EQ(PrepararListaHorTraPer(ctx(), c), 3);
  c.averias = true;
  EXPECT_EQ(PrepararListaHorTraPer(ctx(), c), 1);
}

}  // namespace
}  // namespace catalogos::testing
