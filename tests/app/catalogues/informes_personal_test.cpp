// The personnel reports' staged tables and sums.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/catalogues/filtros_informes_personal.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/catalogues/informe_horas_personal.h"
#include "app/catalogues/informes_personal.h"
#include "tests/app/catalogues/catalogos_fixture.h"

namespace catalogos::testing {
namespace {

// Checks the path from people and hours tables to a printed report. Criteria become a where text
// and a list of source tables; a staging call copies the matching rows into a local table, and the
// sums and the reports then read that table, so staging has to come first. The two dialogs wrap
// this path: choices fill the criteria, a rule decides when Accept is enabled, and accepting
// stages and prints. The tests share one fixture's contexts, whose state carries the saved filter
// and the configuration.
TEST(InformesPersonal, SelectionTextAndLabourTables) {
  EXPECT_EQ(TextoSeleccionPersonal({}), "");
  // The values are company 3, person 7, position 2 and state 1, but the text puts the person first
  // and the position last. The state is quoted because it is stored as text. Leaving everything
  // unset gives an empty text, not a bare "Where".
  EXPECT_EQ(TextoSeleccionPersonal({3, 7, 2, 1}), " Where Codigo = 7 and Empresa = 3 and Estado_Persona = '1' and Cargo = 2");
  TCriteriosHoras c;
  // The comparison is on whole vectors, so the order of the tables counts as well as their names.
  EXPECT_EQ(TablasHoras(c), (std::vector<std::string>{"HorasRepAccidentes", "HorasRepAver", "HorRepAverEqui",
                                                      "HorasRepMantto", "HorRepManttoEqui", "HorasRepRuedas"}));
  // One ticked kind narrows the list to its own pair of tables, one for vehicles and one for
  // machines, instead of adding to the six.
  c.mantenimiento = true;
  EXPECT_EQ(TablasHoras(c), (std::vector<std::string>{"HorasRepMantto", "HorRepManttoEqui"}));
}

class InformesPersonalTest : public CatalogoTest {};

TEST_F(InformesPersonalTest, PersonnelSheetsStageTheChosenPeople) {
  const int a = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}, {"S_EMPRESA", "NORTE"}});
  Insertar("Conductores", {{"CONDUCTOR", "BEA"}, {"ESTADO_PERSONA", "2"}});
  EXPECT_EQ(PrepararListaConductores(ctx(), {}), 2);
  // Zero means "not chosen" for company, person and position, but for the state it is a real
  // value. So this call selects state 0 and keeps ANA, while BEA, in state 2, drops out.
  EXPECT_EQ(PrepararListaConductores(ctx(), {0, 0, 0, 0}), 1);
  // The earlier call staged two people. A count of 1 shows that each staging replaces the previous
  // rows; appending would give 3.
  EXPECT_EQ(Contar("ListaConductores", "", calc::TBase::Local), 1);
  EXPECT_EQ(Textos("ListaConductores", "CONDUCTOR", "", calc::TBase::Local), std::vector<std::string>{"ANA"});
  EXPECT_EQ(Textos("ListaConductores", "S_EMPRESA", "", calc::TBase::Local), std::vector<std::string>{"NORTE"});
  // The person's own code travels to Cod_Conductor in the staged table.
  EXPECT_EQ(Contar("ListaConductores", "Where Cod_Conductor = " + std::to_string(a), calc::TBase::Local), 1);
  // Nothing chosen matches: the report says so.
  EXPECT_EQ(PrepararListaConductores(ctx(), {99, 0, 0, -1}), 0);
  // The simulated answers must exist before the report runs, so that its message is recorded here.
  // The report takes no criteria: it prints what the call above staged, which is nothing.
  common::TRespuestasSimuladas respuestas;
  EXPECT_EQ(InformeConductores(ctx()).PageCount(), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
}

// A company's rows need not be together in the table's order: its pages
// still come once, with all of them.
TEST_F(InformesPersonalTest, PagesByValueTakeEachValueOnceWithAllItsRows) {
  Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"S_EMPRESA", "NORTE"}});
  Insertar("Conductores", {{"CONDUCTOR", "BEA"}, {"S_EMPRESA", "SUR"}});
  // CARLOS shares NORTE with ANA but comes after SUR, so a split that starts a new part at each
  // change of value would give three parts.
  Insertar("Conductores", {{"CONDUCTOR", "CARLOS"}, {"S_EMPRESA", "NORTE"}});
  std::vector<std::vector<std::string>> partes;
  // The callback receives a row source limited to one company and returns that company's pages,
  // which are joined in the final report.
  const platform::report::PreparedReport informe =
      PaginaPorValor(Tabla("Conductores"), "S_EMPRESA", [&](platform::report::RowSource& filas) {
        std::vector<std::string> nombres;
        // The loop rewinds with First itself and does not rely on where the source stands.
        for (filas.First(); !filas.Eof(); filas.Next()) nombres.push_back(filas.Text("CONDUCTOR").toStdString());
        partes.push_back(nombres);
        platform::report::PreparedReport parte;
        // One blank page per call makes the page count equal to the number of companies: two
        // values, two pages.
        parte.pages.emplace_back();
        return parte;
      });
  EXPECT_EQ(partes, (std::vector<std::vector<std::string>>{{"ANA", "CARLOS"}, {"BEA"}}));
  EXPECT_EQ(informe.PageCount(), 2);
}

TEST_F(InformesPersonalTest, WorkHoursStagingAndSums) {
  const int ana = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}, {"EMPRESA", 4},
                                           {"S_EMPRESA", "NORTE"}});
  const int otro = Insertar("Conductores", {{"CONDUCTOR", "OTRO"}, {"ESTADO_PERSONA", "2"}});
  Insertar("HorasRepMantto", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"MATRICULA", 1}, {"S_MATRICULA", "1234ABC"},
                              {"FECHA", Dia(2026, 3, 2)}, {"HORAS_TRABAJO", 2.5}, {"TOTAL", 50.0}});
  Insertar("HorasRepAver", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"FECHA", Dia(2026, 3, 2)},
                            {"HORAS_TRABAJO", 3.0}, {"TOTAL", 60.0}, {"BASE_IMPONIBLE", 10.0}});
  // Machine rows have COD_EQUIPO and S_EQUIPO where vehicle rows have MATRICULA and S_MATRICULA.
  // Staging has to fold both pairs into the same two columns.
  Insertar("HorRepManttoEqui", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"COD_EQUIPO", 9},
                                {"S_EQUIPO", "CARRETILLA 1"}, {"FECHA", Dia(2026, 3, 5)},
                                {"HORAS_TRABAJO", 1.0}});
  Insertar("HorasRepRuedas", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"HORAS_TRABAJO", 4.0}});  // no date
  Insertar("HorasRepAccidentes", {{"OPERARIO", otro}, {"S_OPERARIO", "OTRO"}, {"FECHA", Dia(2026, 3, 2)},
                                  {"HORAS_TRABAJO", 7.0}});
  // No person has code 999, so this row has nobody to join with and must not be staged.
  Insertar("HorasRepAver", {{"OPERARIO", 999}, {"S_OPERARIO", "NADIE"}, {"HORAS_TRABAJO", 1.0}});

  // No kind ticked, no state: the six tables, everyone in any state.
  TCriteriosHoras c;
  // Six hour rows were inserted; the one for the unknown worker drops out and five remain. The row
  // without a date stays, because no date limit is set.
  EXPECT_EQ(PrepararListaHorTraPer(ctx(), c), 5);
  EXPECT_EQ(Contar("ListaHorTraPer", "Where S_Operario = 'NADIE'", calc::TBase::Local), 0);
  // The machine's text in the plate column; the person's company.
  EXPECT_EQ(Textos("ListaHorTraPer", "S_MATRICULA", "Where Matricula = 9", calc::TBase::Local),
            std::vector<std::string>{"CARRETILLA 1"});
  // These are ANA's four rows. OTRO has no company, so his row does not count here.
  EXPECT_EQ(Contar("ListaHorTraPer", "Where S_Empresa = 'NORTE'", calc::TBase::Local), 4);

  // Hours only: ANA's two rows of 2 March are one line of 5,50.
  const std::vector<TLineaHoras> lineas = HorasPorDia(ctx());
  // Counting the matching lines matters: without it, a missing line would pass unnoticed, since
  // the check inside the loop would not run.
  int dia2 = 0;
  for (const TLineaHoras& l : lineas) {
    if (l.operario == "ANA" && l.fecha == QDate(2026, 3, 2)) {
      ++dia2;
      EXPECT_DOUBLE_EQ(l.horas, 5.5);
    }
  }
  EXPECT_EQ(dia2, 1);
  const TSumasHoras ana_sumas = SumasOperario(ctx(), "ANA");
  // The sum covers all of ANA's rows, dated or not: 2.5 + 3 + 1 + 4 = 10.5. Her amounts are 50 +
  // 60 = 110, and the two rows with no TOTAL add nothing.
  EXPECT_DOUBLE_EQ(ana_sumas.horas, 10.5);
  EXPECT_DOUBLE_EQ(ana_sumas.total, 110);
  // ANA's 10.5 hours plus OTRO's 7 give 17.5.
  EXPECT_DOUBLE_EQ(SumasTotales(ctx()).horas, 17.5);

  // A date limit drops the row without a date; a state selects the people.
  c.desde = QDate(2026, 3, 1);
  c.personas.estado = 0;
  // ANA keeps her three rows dated 2 and 5 March. Her wheel row has no date, and OTRO is in state
  // 2.
  EXPECT_EQ(PrepararListaHorTraPer(ctx(), c), 3);
  // Ticking a kind combines with the date and the state already set. Of the three rows, just the
  // one from HorasRepAver is left.
  c.averias = true;
  EXPECT_EQ(PrepararListaHorTraPer(ctx(), c), 1);
}

}  // namespace
}  // namespace catalogos::testing

namespace catalogos::testing {
namespace {

class FiltrosInformesTest : public CatalogoTest {
 protected:
  // Keeps the names in the order the dialog lists them, so the comparisons below also check the
  // sorting.
  static std::vector<QString> Nombres(const TNombres& personas) {
    std::vector<QString> n;
    for (const auto& p : personas) n.push_back(p.second);
    return n;
  }
};

TEST_F(FiltrosInformesTest, PersonnelReportDialogChoosesThePeople) {
  const int norte = Insertar("Empresas", {{"EMPRESA", "NORTE"}});
  // BEA is inserted before ANA, yet the dialog must list ANA first: the order comes from the name,
  // not from the code.
  Insertar("Conductores", {{"CONDUCTOR", "BEA"}, {"ESTADO_PERSONA", "0"}, {"EMPRESA", norte}});
  Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}});
  Insertar("Conductores", {{"CONDUCTOR", "LUIS"}, {"ESTADO_PERSONA", "2"}, {"EMPRESA", norte}});
  // The people listed at first follow the saved filter ("En Activo" on a
  // first start); the criteria start empty.
  estado().CriteriosPersonal = {0, 0, 0, {}};
  TFiltroListaConductores f(ctx());
  f.Mostrar();
  EXPECT_EQ(Nombres(f.Personas()), (std::vector<QString>{"ANA", "BEA"}));
  // People are listed but no report type is chosen yet, and that alone keeps Accept disabled.
  EXPECT_FALSE(f.AceptarHabilitado());
  EXPECT_EQ(TextoSeleccionPersonal(f.Seleccion()), "");
  // A company chosen twice lists its people once each, in any state.
  f.ElegirEmpresa(norte);
  f.ElegirEmpresa(norte);
  // Choosing a company sets aside the state filter of the opening list, so LUIS appears although
  // he is in state 2. ANA has no company and goes.
  EXPECT_EQ(Nombres(f.Personas()), (std::vector<QString>{"BEA", "LUIS"}));
  // A person shown: the state changes nothing until the person is cleared.
  f.ElegirPersona("LUIS");
  EXPECT_GT(f.Seleccion().persona, 0);
  f.ElegirSituacion(0);
  // -1 is the "no state" value; 0 could not serve, as it stands for an active person.
  EXPECT_EQ(f.Seleccion().estado, -1);
  f.QuitarPersona();
  f.ElegirSituacion(0);
  EXPECT_EQ(f.Seleccion().estado, 0);
  // The company is still in force after the person is cleared: ANA is also in state 0 but is not
  // listed.
  EXPECT_EQ(Nombres(f.Personas()), std::vector<QString>{"BEA"});
  f.ElegirTipo(TFiltroListaConductores::DatosPersonal);
  ASSERT_TRUE(f.AceptarHabilitado());
  EXPECT_EQ(f.InformeDatos().PageCount(), 1);
  EXPECT_EQ(Textos("ListaConductores", "CONDUCTOR", "", calc::TBase::Local), std::vector<std::string>{"BEA"});
  // Cleared: nothing chosen, Accept disabled; every person is printed.
  f.Limpiar();
  EXPECT_FALSE(f.AceptarHabilitado());
  EXPECT_EQ(f.Seleccion().estado, -1);
  // Clearing dropped the report type too, so it has to be chosen again before printing.
  f.ElegirTipo(TFiltroListaConductores::DatosPersonal);
  f.InformeDatos();
  EXPECT_EQ(Contar("ListaConductores", "", calc::TBase::Local), 3);
}

TEST_F(FiltrosInformesTest, WorkHoursDialogAcceptRuleAndScratchRows) {
  const int ana = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}});
  Insertar("HorasRepMantto", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"FECHA", Dia(2026, 3, 2)},
                              {"HORAS_TRABAJO", 2.5}});
  // The selection passed in starts with no company, person or position, and -1 for any state.
  TFiltroHorasTrabajo f(ctx(), {0, 0, 0, -1});
  f.Mostrar();
  EXPECT_EQ(f.Personas().size(), 1u);
  // A person alone does not enable Accept; a kind, a layout or a date does.
  f.ElegirPersona(ana);
  EXPECT_FALSE(f.AceptarHabilitado());
  f.FijarDesde(QDate(2026, 3, 1));
  EXPECT_TRUE(f.AceptarHabilitado());
  // Only dates, no layout: the rows are built, nothing is shown, and the
  // scratch table is empty again.
  EXPECT_EQ(f.Aceptar().PageCount(), 0);
  EXPECT_EQ(Contar("ListaHorTraPer", "", calc::TBase::Local), 0);
  // Same criteria as before, now with a layout: the staged row gives one page, and the scratch
  // table is emptied again after printing.
  f.ElegirTipo(TFiltroHorasTrabajo::SoloHoras);
  EXPECT_EQ(f.Aceptar().PageCount(), 1);
  EXPECT_EQ(Contar("ListaHorTraPer", "", calc::TBase::Local), 0);
  // Nothing matches: the message, no report.
  f.FijarDesde(QDate(2026, 4, 1));
  common::TRespuestasSimuladas respuestas;
  EXPECT_EQ(f.Aceptar().PageCount(), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
  f.Limpiar();
  EXPECT_FALSE(f.AceptarHabilitado());
  EXPECT_EQ(f.Criterios().persona, 0);
}

TEST_F(FiltrosInformesTest, WorkHoursSumsByPersonCompanyAndDay) {
  const int ana = Insertar("Conductores", {{"CONDUCTOR", "ANA"}, {"ESTADO_PERSONA", "0"}, {"S_EMPRESA", "NORTE"}});
  const int bea = Insertar("Conductores", {{"CONDUCTOR", "BEA"}, {"ESTADO_PERSONA", "0"}, {"S_EMPRESA", "NORTE"}});
  const int eva = Insertar("Conductores", {{"CONDUCTOR", "EVA"}, {"ESTADO_PERSONA", "0"}, {"S_EMPRESA", "SUR"}});
  Insertar("HorasRepAver", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"FECHA", Dia(2026, 3, 2)},
                            {"HORAS_TRABAJO", 2.5}, {"TOTAL", 25.0}, {"IMPUESTOS", 5.0}});
  Insertar("HorasRepMantto", {{"OPERARIO", ana}, {"S_OPERARIO", "ANA"}, {"FECHA", Dia(2026, 3, 2)},
                              {"HORAS_TRABAJO", 3.0}, {"TOTAL", 30.0}});
  Insertar("HorasRepMantto", {{"OPERARIO", bea}, {"S_OPERARIO", "BEA"}, {"FECHA", Dia(2026, 3, 3)},
                              {"HORAS_TRABAJO", 1.0}, {"TOTAL", 10.0}, {"DESCUENTO", 2.0}});
  Insertar("HorasRepRuedas", {{"OPERARIO", eva}, {"S_OPERARIO", "EVA"}, {"FECHA", Dia(2026, 3, 3)},
                              {"HORAS_TRABAJO", 4.0}, {"TOTAL", 40.0}, {"BASE_IMPONIBLE", 33.0}});
  // The sums and both reports below read these staged rows. Default criteria take all four.
  ASSERT_EQ(PrepararListaHorTraPer(ctx(), {}), 4);
  const TSumasListaHoras s = SumasListaHoras(ctx());
  // People are keyed by company and name together. ANA's hours come from two tables: 2.5 + 3 =
  // 5.5.
  EXPECT_DOUBLE_EQ(s.operario.at({"NORTE", "ANA"}).horas, 5.5);
  EXPECT_DOUBLE_EQ(s.operario.at({"NORTE", "ANA"}).impuestos, 5.0);
  // The company adds up its people: ANA's 5.5 and BEA's 1 give 6.5 hours, and 25 + 30 + 10 gives
  // 65.
  EXPECT_DOUBLE_EQ(s.empresa.at("NORTE").horas, 6.5);
  EXPECT_DOUBLE_EQ(s.empresa.at("NORTE").total, 65);
  EXPECT_DOUBLE_EQ(s.empresa.at("NORTE").descuento, 2);
  EXPECT_DOUBLE_EQ(s.empresa.at("SUR").base, 33);
  EXPECT_DOUBLE_EQ(s.dia.at({"NORTE", "ANA", QDate(2026, 3, 2)}), 5.5);
  // The grand total runs across companies: 6.5 + 4 hours and 65 + 40 in amounts.
  EXPECT_DOUBLE_EQ(s.total.horas, 10.5);
  EXPECT_DOUBLE_EQ(s.total.total, 105);
  // A company per page when companies are in use; one run otherwise.
  estado().Config.Empre_Activa = true;
  // NORTE and SUR take a page each. Unlike the dialog's Accept, calling the report directly leaves
  // the staged rows in place for the second call.
  EXPECT_EQ(InformeHorasTrabajo(ctx(), false).PageCount(), 2);
  estado().Config.Empre_Activa = false;
  EXPECT_EQ(InformeHorasTrabajo(ctx(), true).PageCount(), 1);
}

}  // namespace
}  // namespace catalogos::testing
