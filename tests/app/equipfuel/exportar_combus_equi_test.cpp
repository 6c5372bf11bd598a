// The machines' fuel export: one sheet row per used line with its hours
// worked and consumption, the quantity as stored, and nothing written when
// nothing matches.
#include "app/equipfuel/exportar_combus_equi.h"

#include <QFile>
#include <QDate>
#include <QString>
#include <tuple>
#include <variant>
#include <vector>
#include <gmock/gmock.h>

#include "app/equipfuel/historico_combus_equi.h"
#include "common/mensajes.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/app/equipfuel/combus_equi_fixture.h"

namespace equipfuel::testing {
namespace {

namespace ss = platform::spreadsheet;

// Stores refuellings through the inherited fixture and checks the fuel export at two levels: the
// rows ReunirCombusEquiExcel gathers, and the workbook ExportarCombusEquiExcel writes, read back
// from disk. SetUp leaves each test with one refuelling of two used lines, so the expected counts
// build on 2. PasarCombusEquiAHistorico changes what later calls find, because archived records
// leave the live set; the order of storing, archiving and gathering is therefore part of each
// case.
class ExportarCombusEquiTest : public CombusEquiTest {
 protected:
  void SetUp() override {
    CombusEquiTest::SetUp();
    estado().FiltroEquipos.Estado = -1;
    // Line 1 from NORTE, line 3 from the pump.
    Repostaje(m_, {{"FECHA1", Dia(2025, 3, 10)}, {"HORAS_ANT1", 300.0}, {"HORAS_ACT1", 350.0}, {"CANTIDAD1", 45.5},
                   {"PRECIO1", 1.20}, {"IMPORTE1", 54.6}, {"TOTAL_1", 54.6}, {"FECHA3", Dia(2025, 3, 10)},
                   {"HORAS_ANT3", 100.0}, {"HORAS_ACT3", 104.0}, {"CANTIDAD3", 20.0}, {"PRECIO3", 1.50},
                   {"IMPORTE3", 30.0}, {"TOTAL_3", 30.0}, {"COMBUSTIBLE3", gasoil_}, {"S_COMBUSTIBLE3", "GASOIL"},
                   {"ORDEN_COMBUS3", 3}, {"COMBUS_PROPIO3", false}, {"S_SURTIDOR3", "P"}});
  }
  std::string RutaExcelEqui(const char* nombre) const { return carpeta_ + "/" + nombre; }
};

TEST_F(ExportarCombusEquiTest, CadaLineaUnaFilaConSusHoras) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosExcelCombusEqui c;
  c.equipo = m_;
  QString ruta;
  // The callback offers a name ending in .xls, while the path handed back through the last
  // argument ends in .xlsx, so callers must use the returned path to find the file. ASSERT stops
  // here on failure, since the rest reads that file.
  ASSERT_EQ(ExportarCombusEquiExcel(
                ctx(), c, [&] { return QString::fromStdString(RutaExcelEqui("gasoil.xls")); }, nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  EXPECT_EQ(ruta, QString::fromStdString(RutaExcelEqui("gasoil.xlsx")));
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  EXPECT_EQ(hoja.Name(), "gasoil.xlsx");
  const char* titulos[] = {"MATRICULA", "COMBUSTIBLE",   "FECHA",     "HORAS ANT", "HORAS ACTUAL", "HORAS TRABAJO",
                           "CONSU MEDIO HORA", "CANTIDAD", "PRECIO", "IMPORTE",   "DESCUENTO",    "TOTAL",
                           "COMBUS PROPIO", "DEPOSITO",   "SURTIDOR",  "FORMAPAGO", "REPOSTADO POR"};
  for (int col = 1; col <= 17; ++col) EXPECT_EQ(hoja.Cell(1, col).TextValue(), titulos[col - 1]) << col;
  // One title row plus the two used lines.
  ASSERT_EQ(hoja.RowCount(), 3);
  struct Fila {
    double trabajo, por_hora, litros, importe;
    const char* propio;
  };
  const Fila esperadas[] = {{50, 45.5 / 50, 45.5, 54.6, "SI"}, {4, 5, 20, 30, "NO"}};
  for (int i = 0; i < 2; ++i) {
    // Sheet rows count from 1 and row 1 holds the titles, so data starts at row 2.
    const int f = i + 2;
    EXPECT_EQ(hoja.Cell(f, 1).TextValue(), "E-0001");
    EXPECT_EQ(hoja.Cell(f, 3).ToDate(), QDate(2025, 3, 10));
    // The quantity has to be a numeric cell; the same digits stored as text would fail here.
    EXPECT_EQ(hoja.Cell(f, 8).Kind(), ss::TCellKind::Number);
    EXPECT_DOUBLE_EQ(hoja.Cell(f, 6).NumberValue(), esperadas[i].trabajo);
    EXPECT_NEAR(hoja.Cell(f, 7).NumberValue(), esperadas[i].por_hora, 1e-9);
    EXPECT_DOUBLE_EQ(hoja.Cell(f, 8).NumberValue(), esperadas[i].litros);
    EXPECT_DOUBLE_EQ(hoja.Cell(f, 10).NumberValue(), esperadas[i].importe);
    EXPECT_EQ(hoja.Cell(f, 13).TextValue(), esperadas[i].propio);
  }
  EXPECT_EQ(hoja.Cell(3, 15).TextValue(), "P");

  // With the history: the archived record too; without it, not.
  PasarCombusEquiAHistorico(ctx(), m_, {});
  // The machine's only record has just been archived, so the same criteria now find nothing live.
  EXPECT_TRUE(ReunirCombusEquiExcel(ctx(), c).empty());
  c.con_historico = true;
  EXPECT_EQ(ReunirCombusEquiExcel(ctx(), c).size(), 2u);
}

TEST_F(ExportarCombusEquiTest, NadaQueExportarNoEscribeArchivo) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosExcelCombusEqui c;  // every machine of the filter
  // The stored lines are dated 10 March 2025, before this start date, so nothing matches.
  c.criterios.Desde = QDate(2025, 4, 1);
  bool preguntado = false;
  // Rows are gathered before a file name is requested: with none, the callback is not run and the
  // result is SinDatos.
  EXPECT_EQ(ExportarCombusEquiExcel(
                ctx(), c,
                [&] {
                  preguntado = true;
                  return QString::fromStdString(RutaExcelEqui("nada.xlsx"));
                },
                nullptr),
            kit::TResultadoExcel::SinDatos);
  EXPECT_FALSE(preguntado);
  // ASSERT guards the [0] access that follows.
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el archivo Excel");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(RutaExcelEqui("nada.xlsx"))));
  // A fuel criterion on any line: the pump line's fuel selects the record.
  c.criterios = {};
  c.criterios.Surtidor = 0;
  c.criterios.Combustible = gasoil_;
  EXPECT_EQ(ReunirCombusEquiExcel(ctx(), c).size(), 2u);
}

// A tank met by one line exports the refuelling's other lines too; an
// undated line leaves its date cell empty; a file that exists already is
// replaced without a question.
TEST_F(ExportarCombusEquiTest, ElDepositoDeUnaLineaUnaLineaSinFechaYUnArchivoQueYaExiste) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosExcelCombusEqui c;
  c.equipo = m_;
  c.criterios.Deposito = norte_;
  EXPECT_EQ(ReunirCombusEquiExcel(ctx(), c).size(), 2u) << "NORTE's line 1 and the pump's line 3";
  // Neither line drew from this tank, so the whole record drops out.
  c.criterios.Deposito = sur_;
  EXPECT_TRUE(ReunirCombusEquiExcel(ctx(), c).empty());

  // Clears the tank condition only; the machine sits outside criterios and stays chosen.
  c.criterios = {};
  const QString archivo = QString::fromStdString(RutaExcelEqui("repostajes.xlsx"));
  ASSERT_EQ(ExportarCombusEquiExcel(ctx(), c, [&] { return archivo; }, nullptr), kit::TResultadoExcel::Escrito);
  // A third line stored between two exports to one path, so the row count shows which export the
  // file holds.
  Repostaje(m_, {{"CANTIDAD1", 10.0}});
  ASSERT_EQ(ExportarCombusEquiExcel(ctx(), c, [&] { return archivo; }, nullptr), kit::TResultadoExcel::Escrito);
  EXPECT_TRUE(respuestas.Mostrados().empty());
  const ss::TWorkbook libro = ss::ReadWorkbook(archivo);
  const ss::TSheet& hoja = libro.ActiveSheet();
  // Titles, two lines from SetUp and the new one make 4; a file left from the first export would
  // have 3.
  ASSERT_EQ(hoja.RowCount(), 4) << "the second export's rows";
  EXPECT_EQ(hoja.Cell(2, 3).Kind(), ss::TCellKind::Empty) << "the undated line comes first, no date";
  EXPECT_DOUBLE_EQ(hoja.Cell(2, 8).NumberValue(), 10);
  EXPECT_EQ(hoja.Cell(3, 3).ToDate(), QDate(2025, 3, 10));
}

// The history's export: with no archived machine chosen (code 0) every
// archived machine's refuellings, by plate; with one, only its own.
TEST_F(ExportarCombusEquiTest, ElHistoricoSinEquipoExportaCadaMaquinaArchivada) {
  const int n = Maquina("E-0000", "HIMOINSA", "HYW-20", 100);
  Repostaje(n, {{"FECHA1", Dia(2025, 3, 12)}, {"CANTIDAD1", 30.0}});
  // Code 0 archives both machines, and the result counts records, not lines: two records holding
  // three lines.
  ASSERT_EQ(PasarCombusEquiAHistorico(ctx(), 0, {}), 2);
  TCriteriosExcelCombusEqui c;
  c.solo_historico = true;
  const auto filas = ReunirCombusEquiExcel(ctx(), c);
  ASSERT_EQ(filas.size(), 3u);
  const char* matriculas[] = {"E-0000", "E-0001", "E-0001"};
  for (std::size_t i = 0; i < filas.size(); ++i)
    EXPECT_EQ(std::get<QString>(filas[i][0]), matriculas[i]) << i;
  // m_ has the two lines from SetUp, n just one.
  c.equipo = m_;
  EXPECT_EQ(ReunirCombusEquiExcel(ctx(), c).size(), 2u);
  c.equipo = n;
  EXPECT_EQ(ReunirCombusEquiExcel(ctx(), c).size(), 1u);
}

// Every machine with the history: plates in order whatever the machines'
// codes, and within a plate its live and archived lines merged by date,
// lines of one date in the order they were read; the workbook has the rows
// the gathering gives.
TEST_F(ExportarCombusEquiTest, EveryMachineByPlateThenDateAcrossLiveAndArchived) {
  common::TRespuestasSimuladas respuestas;
  // Created after m_ but with an earlier plate, so ordering by creation would put it in the wrong
  // place. Its two refuellings are also stored latest first, which makes the date sort visible.
  const int otra = Maquina("A-0009", "JCB", "3CX", 10);
  Repostaje(otra, {{"FECHA1", Dia(2025, 2, 1)}, {"CANTIDAD1", 2.0}});
  Repostaje(otra, {{"FECHA1", Dia(2025, 1, 15)}, {"CANTIDAD1", 1.0}});
  ASSERT_EQ(PasarCombusEquiAHistorico(ctx(), m_, {}), 1);
  // These live dates, 20 and 1 March, surround the archived 10 March, so appending one set after
  // the other would break the expected order.
  Repostaje(m_, {{"FECHA1", Dia(2025, 3, 20)}, {"CANTIDAD1", 7.0}});
  Repostaje(m_, {{"FECHA1", Dia(2025, 3, 1)}, {"CANTIDAD1", 3.0}});

  TCriteriosExcelCombusEqui c;
  c.con_historico = true;
  const auto filas = ReunirCombusEquiExcel(ctx(), c);
  const std::vector<std::tuple<QString, QDate, double>> esperadas = {
      {"A-0009", QDate(2025, 1, 15), 1.0}, {"A-0009", QDate(2025, 2, 1), 2.0},  {"E-0001", QDate(2025, 3, 1), 3.0},
      {"E-0001", QDate(2025, 3, 10), 45.5}, {"E-0001", QDate(2025, 3, 10), 20.0}, {"E-0001", QDate(2025, 3, 20), 7.0}};
  ASSERT_EQ(filas.size(), esperadas.size());
  for (size_t i = 0; i < filas.size(); ++i) {
    // Gathered rows count cells from 0, so 0, 2 and 7 are sheet columns 1, 3 and 8. std::get
    // throws if a cell holds another type, so the types are checked too.
    EXPECT_EQ(std::get<QString>(filas[i][0]), std::get<0>(esperadas[i])) << i;
    EXPECT_EQ(std::get<QDate>(filas[i][2]), std::get<1>(esperadas[i])) << i;
    EXPECT_DOUBLE_EQ(std::get<double>(filas[i][7]), std::get<2>(esperadas[i])) << i;
  }

  const QString archivo = QString::fromStdString(RutaExcelEqui("todas.xlsx"));
  ASSERT_EQ(ExportarCombusEquiExcel(ctx(), c, [&] { return archivo; }, nullptr), kit::TResultadoExcel::Escrito);
  // Held by value, unlike the references in the other tests, because the workbook here is a
  // temporary destroyed at the end of this statement.
  const ss::TSheet hoja = ss::ReadWorkbook(archivo).ActiveSheet();
  EXPECT_EQ(hoja.Name(), "todas.xlsx");
  ASSERT_EQ(hoja.RowCount(), 1 + static_cast<int>(esperadas.size()));
  for (size_t i = 0; i < esperadas.size(); ++i) {
    EXPECT_EQ(hoja.Cell(static_cast<int>(i) + 2, 1).TextValue(), std::get<0>(esperadas[i])) << i;
    EXPECT_EQ(hoja.Cell(static_cast<int>(i) + 2, 3).ToDate(), std::get<1>(esperadas[i])) << i;
  }
}

}  // namespace
}  // namespace equipfuel::testing
