// The machines' controls export: seven typed columns, the selected machine's
// archived periods (no days left) and live controls by renewal date, all
// machines by plate, and nothing to write giving no file.
#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "app/controls/exportar_controles_equi.h"
#include "app/controls/informe_controles_equi.h"
#include "platform/ini_file.h"
#include "tests/app/controls/controles_equi_fixture.h"

namespace controles::testing {
namespace {

namespace ss = platform::spreadsheet;

// Exports the controls of machines in two layers: the Reunir functions gather rows of typed
// values, and the Exportar functions gather, ask for a path, write the workbook and return its
// path through the last argument. The tests check the criteria on the gathered rows, which needs
// no file, and the cell types on a workbook read back from disk. EquiSele 0 takes the one machine
// passed as argument, while 1 takes all machines, narrowed by the SQL condition passed last to the
// Reunir functions. The path is asked for through a callback, so the tests can count the
// questions.
class ExportarControlesEquiTest : public ControlesEquiTest {
 protected:
  QString RutaEqui(const char* nombre) const { return QString::fromStdString(carpeta_ + "/" + nombre); }
};

TEST_F(ExportarControlesEquiTest, SelectedMachineWithHistoryAsTypedCells) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosExcelControlesEqui c;
  c.EquiSele = 0;
  c.ConHistorico = true;
  int preguntas = 0;
  // With no controls at all the export must stop before asking for a path: the callback's counter
  // stays at zero, the user is told once, and no file appears.
  EXPECT_EQ(ExportarControlesEquiExcel(ctx(), c, e1_, {},
                                       [&] {
                                         ++preguntas;
                                         return RutaEqui("nada.xlsx");
                                       },
                                       nullptr),
            kit::TResultadoExcel::SinDatos);
  EXPECT_EQ(preguntas, 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el archivo Excel");
  EXPECT_FALSE(QFile::exists(RutaEqui("nada.xlsx")));

  ASSERT_TRUE(AnadirOca(e1_));
  // A control of a machine that is not selected; it must not reach the sheet, which is why three
  // rows are expected and not four.
  ASSERT_TRUE(AnadirOca(e2_));
  // The archived row has no type code, only the name, which matters for the type criterion at the
  // end of this test.
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"MATRI_EQUI", "E-0001"}, {"S_CONTROL", "REVISIÓN OCA"},
                                  {"S_EMPRE_SERV", "OCA GLOBAL"}, {"RENOVACION", Dia(2023, 7, 5)},
                                  {"CADUCIDAD", Dia(2024, 7, 5)}, {"TOTAL", 190.0}});
  QString ruta;
  ASSERT_EQ(ExportarControlesEquiExcel(ctx(), c, e1_, {}, [&] { return RutaEqui("controles.xlsx"); }, nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  const char* const titulos[] = {"MATRICULA", "EMPRESA", "CONTROL", "RENOVACION", "CADUCIDAD", "DIAS FALTAN", "TOTAL"};
  // Sheet cells are numbered from 1 and the array from 0, hence the shift.
  for (int col = 1; col <= 7; ++col) EXPECT_EQ(hoja.Cell(1, col).TextValue(), titulos[col - 1]);
  // The title row, the archived period, then the live control: here history comes before the live
  // rows.
  ASSERT_EQ(hoja.RowCount(), 3);
  EXPECT_EQ(hoja.Cell(2, 1).TextValue(), "E-0001");
  EXPECT_EQ(hoja.Cell(2, 4).ToDate(), QDate(2023, 7, 5));
  // An archived period has no days left to count, so its cell is truly empty and not a blank text.
  EXPECT_TRUE(hoja.Cell(2, 6).IsEmpty());
  EXPECT_DOUBLE_EQ(hoja.Cell(2, 7).NumberValue(), 190);
  EXPECT_EQ(hoja.Cell(3, 2).TextValue(), "OCA GLOBAL");
  EXPECT_EQ(hoja.Cell(3, 3).TextValue(), "REVISIÓN OCA");
  EXPECT_EQ(hoja.Cell(3, 5).ToDate(), QDate(2025, 7, 5));
  // Counted from the fixture's date: 25 days before 5 July 2025 is 10 June 2025.
  EXPECT_EQ(hoja.Cell(3, 6).TextValue(), "Faltan 25 días");
  EXPECT_EQ(hoja.Cell(3, 7).Kind(), ss::TCellKind::Number);
  EXPECT_DOUBLE_EQ(hoja.Cell(3, 7).NumberValue(), 220.8);

  // A renewal range and a type bound the archived periods as the live ones.
  c.Desde = QDate(2024, 1, 1);
  EXPECT_EQ(ReunirControlesEquiExcel(ctx(), c, e1_, {}).size(), 1u);
  c.Desde = {};
  c.Hasta = QDate(2023, 12, 31);
  EXPECT_EQ(ReunirControlesEquiExcel(ctx(), c, e1_, {}).size(), 1u);
  c.Hasta = {};
  // Neither row is of this type, so the result is empty even though history is still included.
  c.Tipo = seguro_;
  EXPECT_TRUE(ReunirControlesEquiExcel(ctx(), c, e1_, {}).empty());
}

TEST_F(ExportarControlesEquiTest, AllMachinesByPlateWithinTheCriteria) {
  // The controls are added in an order that differs from the expected one, so only a real sort by
  // plate, then by renewal within the machine, puts the E-0001 rows first.
  ASSERT_TRUE(AnadirSeguro(e2_));
  ASSERT_TRUE(AnadirOca(e1_));
  ASSERT_TRUE(AnadirSeguro(e1_));
  TCriteriosExcelControlesEqui c;
  c.EquiSele = 1;
  auto filas = ReunirControlesEquiExcel(ctx(), c, 0, {});
  ASSERT_EQ(filas.size(), 3u);
  // std::get throws when the cell holds another type, so these lines check the type of the value
  // along with its content.
  EXPECT_EQ(std::get<QString>(filas[0][0]), "E-0001");
  EXPECT_EQ(std::get<QString>(filas[0][2]), "REVISIÓN OCA");
  EXPECT_EQ(std::get<QString>(filas[2][0]), "E-0002");
  c.Tipo = seguro_;
  // The condition is appended to a query as it stands, hence the leading space. Together with the
  // type it leaves only the insurance of the machine of company 2.
  filas = ReunirControlesEquiExcel(ctx(), c, 0, " Where Empresa = 2");
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(std::get<QString>(filas[0][0]), "E-0002");
  c.Tipo = 0;
  // One of the three controls was renewed before 1 August 2024 and drops out.
  c.Desde = QDate(2024, 8, 1);
  EXPECT_EQ(ReunirControlesEquiExcel(ctx(), c, 0, {}).size(), 2u);

  // The machines the register lists under its saved filter, its
  // registration dates too.
  c.Desde = {};
  // Only the registration date separates the two machines: 10 January 2024 is after the saved
  // lower limit of 1 January 2023, 1 May 2020 is before it. That leaves the two controls of
  // E-0001.
  Cambiar("Equipos1", e1_, {{"FECHA_ALTA", Dia(2024, 1, 10)}});
  Cambiar("Equipos1", e2_, {{"FECHA_ALTA", Dia(2020, 5, 1)}});
  const QString ini = QString::fromStdString(carpeta_ + "/Config.ini");
  {
    platform::TIniFile f(ini);
    f.WriteString("EquiposVehi", "EstadoEqui", "-1");
    f.WriteString("EquiposVehi", "FechaDel", "01/01/2023");
    // The values have to be on disk before CondicionMaquinasRegistro opens the same file, so they
    // are written out and the object is closed by the block.
    f.UpdateFile();
  }
  filas = ReunirControlesEquiExcel(ctx(), c, 0, CondicionMaquinasRegistro(ini));
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(std::get<QString>(filas[1][0]), "E-0001");
}

}  // namespace
}  // namespace controles::testing

namespace controles::testing {
namespace {

TEST_F(ExportarControlesEquiTest, HistoryExportByArchivedMachine) {
  common::TRespuestasSimuladas respuestas;
  // Both the machines and their periods are archived out of order: E-0002 before E-0001, and the
  // August renewal before the July one. The rows must still come out by plate and then by renewal
  // date.
  Insertar("HistoEquipos", {{"COD_EQUI", e2_}, {"MATRI_EQUI", "E-0002"}, {"EMPRESA", 2}});
  Insertar("HistoEquipos", {{"COD_EQUI", e1_}, {"MATRI_EQUI", "E-0001"}, {"EMPRESA", 1}});
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"MATRI_EQUI", "E-0001"}, {"S_CONTROL", "SEGURO"},
                                  {"S_EMPRE_SERV", "MAPFRE"}, {"RENOVACION", Dia(2023, 8, 20)}, {"TOTAL", 140.0}});
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e1_}, {"MATRI_EQUI", "E-0001"}, {"S_CONTROL", "REVISIÓN OCA"},
                                  {"S_EMPRE_SERV", "APPLUS"}, {"RENOVACION", Dia(2023, 7, 5)},
                                  {"CADUCIDAD", Dia(2024, 7, 5)}, {"TOTAL", 190.0}});
  Insertar("HistoControlesEqui", {{"COD_EQUIPO", e2_}, {"MATRI_EQUI", "E-0002"}, {"S_CONTROL", "SEGURO"},
                                  {"S_EMPRE_SERV", "MAPFRE"}, {"TOTAL", 90.0}});
  TCriteriosExcelControlesEqui c;
  c.EquiSele = 1;
  auto filas = ReunirHistoControlesEquiExcel(ctx(), c, 0, {});
  ASSERT_EQ(filas.size(), 3u);
  EXPECT_EQ(std::get<QString>(filas[0][0]), "E-0001");
  EXPECT_EQ(std::get<QString>(filas[0][1]), "APPLUS");
  EXPECT_EQ(std::get<QString>(filas[2][0]), "E-0002");
  // The missing expiry travels as the empty alternative of the variant, neither as a null date nor
  // as text, and that is what leaves the cell empty in the workbook.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(filas[1][4]));
  // The condition is met by the archived machine's own company, so it works for machines that are
  // only in the history.
  filas = ReunirHistoControlesEquiExcel(ctx(), c, 0, " Where Empresa = 2");
  ASSERT_EQ(filas.size(), 1u);
  c.EquiSele = 0;
  EXPECT_EQ(ReunirHistoControlesEquiExcel(ctx(), c, e1_, {}).size(), 2u);
  c.Tipo = oca_;  // no archived row carries the type's code
  QString ruta;
  EXPECT_EQ(ExportarHistoControlesEquiExcel(ctx(), c, e1_, {}, [&] { return RutaEqui("histo.xlsx"); }, nullptr, &ruta),
            kit::TResultadoExcel::SinDatos);
  // Clearing the type makes the same call succeed, so the type alone caused the previous empty
  // result.
  c.Tipo = 0;
  ASSERT_EQ(ExportarHistoControlesEquiExcel(ctx(), c, e1_, {}, [&] { return RutaEqui("histo.xlsx"); }, nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  // This layout has no column for the days left, so the total is the sixth column and not the
  // seventh.
  EXPECT_EQ(hoja.Cell(1, 6).TextValue(), "TOTAL");
  EXPECT_DOUBLE_EQ(hoja.Cell(2, 6).NumberValue(), 190);
  // The period without an expiry leaves its cell empty; its total is a number.
  EXPECT_EQ(hoja.Cell(3, 3).TextValue(), "SEGURO");
  EXPECT_TRUE(hoja.Cell(3, 5).IsEmpty());
  EXPECT_EQ(hoja.Cell(3, 6).Kind(), ss::TCellKind::Number);
  EXPECT_DOUBLE_EQ(hoja.Cell(3, 6).NumberValue(), 140);
}

}  // namespace
}  // namespace controles::testing

namespace controles::testing {
namespace {

// The history export keeps to its service company, as the history list
// does; "Equipo Seleccionado" without an archived machine writes nothing
// (a machine code of 0 is no criterion, it would take every machine).
TEST_F(ExportarControlesEquiTest, HistoryExportKeepsToTheServiceCompanyAndToTheSelectedMachine) {
  const int itv = Insertar("EmpreServ", {{"EMPRESA", "ITV SUR"}});
  Insertar("HistoEquipos", {{"COD_EQUI", e1_}, {"MATRI_EQUI", "E-0001"}, {"EMPRESA", 1}});
  Insertar("HistoEquipos", {{"COD_EQUI", e2_}, {"MATRI_EQUI", "E-0002"}, {"EMPRESA", 2}});
  struct TPeriodoExcelEqui {
    int equipo, servicio;
    const char* s_servicio;
  };
  // One machine has a period with each company, the other only with the first. The renewal dates
  // are all equal, so neither the date nor the order of insertion explains the order expected
  // below, where ITV SUR precedes OCA GLOBAL.
  const TPeriodoExcelEqui periodos[] = {{e1_, empresa_serv_, "OCA GLOBAL"}, {e1_, itv, "ITV SUR"},
                                        {e2_, empresa_serv_, "OCA GLOBAL"}};
  for (const TPeriodoExcelEqui& p : periodos) {
    Insertar("HistoControlesEqui", {{"COD_EQUIPO", p.equipo}, {"MATRI_EQUI", p.equipo == e1_ ? "E-0001" : "E-0002"},
                                    {"COD_CONTROL", oca_}, {"S_CONTROL", "REVISIÓN OCA"},
                                    {"EMPRESA_SERV", p.servicio}, {"S_EMPRE_SERV", p.s_servicio},
                                    {"RENOVACION", Dia(2023, 7, 5)}, {"TOTAL", 100.0}});
  }
  struct TCasoExcelEqui {
    int sele, equipo, servicio;
    std::vector<QString> empresas;  // column EMPRESA of the rows, in order
  };
  // Each case gives the selection mode, the machine, the service company (0 for no such criterion)
  // and the expected companies. The two cases with mode 0 and machine 0 must stay empty with or
  // without a company, while mode 1 with the same 0 takes all machines.
  const TCasoExcelEqui casos[] = {
      {0, e1_, 0, {"ITV SUR", "OCA GLOBAL"}},
      {0, e1_, empresa_serv_, {"OCA GLOBAL"}},
      {0, e1_, itv, {"ITV SUR"}},
      {0, 0, 0, {}},
      {0, 0, empresa_serv_, {}},
      {1, 0, empresa_serv_, {"OCA GLOBAL", "OCA GLOBAL"}},
      {1, 0, itv, {"ITV SUR"}},
  };
  for (const TCasoExcelEqui& caso : casos) {
    TCriteriosExcelControlesEqui c;
    c.EquiSele = caso.sele;
    c.EmpreServ = caso.servicio;
    const auto filas = ReunirHistoControlesEquiExcel(ctx(), c, caso.equipo, {});
    std::vector<QString> empresas;
    for (const auto& f : filas) empresas.push_back(std::get<QString>(f[1]));
    // The criteria are printed on failure, since all cases share this one check.
    EXPECT_EQ(empresas, caso.empresas) << caso.sele << " " << caso.equipo << " " << caso.servicio;
  }
  // The whole run: a service company without rows writes no file.
  common::TRespuestasSimuladas respuestas;
  TCriteriosExcelControlesEqui c;
  c.EquiSele = 0;
  // A company that exists but has no periods; an unknown code would not test the same thing.
  c.EmpreServ = Insertar("EmpreServ", {{"EMPRESA", "SIN PERIODOS"}});
  EXPECT_EQ(ExportarHistoControlesEquiExcel(ctx(), c, e1_, {}, [&] { return RutaEqui("servicio.xlsx"); }, nullptr),
            kit::TResultadoExcel::SinDatos);
  EXPECT_FALSE(QFile::exists(RutaEqui("servicio.xlsx")));
}

}  // namespace
}  // namespace controles::testing
