// The equipment maintenance export, read back from the workbook: after R1
// moved to history, "Con Histórico" gives R1 then R2 with their labour
// hours, the invoice cut to 12 and the three totals; nothing gathered
// writes no file; "Equipo Seleccionado" without a machine gathers none.
#include <QFile>

#include "app/maintenance/exportar_mantto.h"
#include "app/maintenance/historico_mantto.h"
#include "platform/ini_file.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/app/equipment/mantto_equi_fixture.h"

namespace equipos::testing {
namespace {

namespace ss = platform::spreadsheet;

// Runs the export against the fixture's records and reads the written workbook back cell by cell.
// The criteria decide which records are gathered, ReunirManttoEquiExcel returns those rows without
// writing, and ExportarManttoEquiExcel asks a callback for the path and writes the file. Archived
// rows exist only after PasarDatosHistorico has moved them, so a test that wants the history calls
// it first. A TRespuestasSimuladas object is alive around each export to collect its messages in
// place of a user.
class ExportarManttoEquiTest : public ManttoEquiMuestraTest {
 protected:
  QString RutaExcelEqui(const char* nombre) { return QString::fromStdString(carpeta_ + "/" + nombre); }
};

TEST_F(ExportarManttoEquiTest, WithTheHistoryTheMovedRecordComesFirstWithItsHoursAndTotals) {
  mantto::TCriteriosHisto h;
  h.Seleccion = 0;
  // The limit falls between R1 of 10/01/2025 and R2 of 15/03/2025, so exactly one record of this
  // machine moves and the other stays live.
  h.Hasta = QDate(2025, 1, 31);
  ASSERT_EQ(mantto::PasarDatosHistorico(ctx(), mantto::TipoManttoEquipo(), e1_, h).Registros, 1);
  mantto::TCriteriosExcelMantto c;
  // With 0 the machine passed as argument decides the rows; with 1, further down, that argument is
  // 0 and every machine counts.
  c.VehiSele = 0;
  c.ConHistorico = true;
  QString ruta;
  common::TRespuestasSimuladas respuestas;
  // The callback answers with an ".xls" name but the file is written as ".xlsx". The last argument
  // receives the path really used, so the reading below must go through ruta and not through the
  // name given.
  ASSERT_EQ(mantto::ExportarManttoEquiExcel(ctx(), c, e1_, [&] { return RutaExcelEqui("mantto_equi.xls"); }, nullptr,
                                            &ruta),
            mantto::TResultadoExcel::Escrito);
  EXPECT_EQ(ruta, RutaExcelEqui("mantto_equi.xlsx"));
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  EXPECT_EQ(hoja.Name(), ss::SheetNameFromFileName(ruta));
  const char* titulos[] = {"MATRICULA", "FECHA", "HORAS TRABAJO", "FACTURA", "TOTAL MOB", "TOTAL MAT", "TOTAL",
                           "TALLER"};
  // Cells count from 1 and the array from 0, hence the col - 1.
  for (int col = 1; col <= 8; ++col) EXPECT_EQ(hoja.Cell(1, col).TextValue(), titulos[col - 1]);
  // One heading row plus R1 and R2. The check is an ASSERT because the loop below reads rows 2 and
  // 3.
  ASSERT_EQ(hoja.RowCount(), 3);
  struct TFilaEsperada {
    QDate fecha;
    double horas;
    const char* factura;
    double mob, mat, total;
    const char* taller;
  };
  // The archived row comes first. Each total is labour plus material: 254.1 + 90.75 = 344.85 for
  // R1 and 72.6 + 0 = 72.6 for R2. "FAC-2025-000" is exactly 12 characters long, the cut length,
  // and R2 has no invoice at all.
  const TFilaEsperada esperadas[] = {{QDate(2025, 1, 10), 4, "FAC-2025-000", 254.1, 90.75, 344.85, "TALLER NORTE"},
                                     {QDate(2025, 3, 15), 2, "", 72.6, 0, 72.6, "TALLER SUR"}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TFilaEsperada& e = esperadas[i];
    // Row 1 holds the headings, so record 0 is on row 2 and record 1 on row 3.
    const int fila = i + 2;
    EXPECT_EQ(hoja.Cell(fila, 1).TextValue(), "E-0100");
    EXPECT_EQ(hoja.Cell(fila, 2).ToDate(), e.fecha);
    // The kind is checked apart from the value, so that hours written as text would not pass.
    EXPECT_EQ(hoja.Cell(fila, 3).Kind(), ss::TCellKind::Number);
    EXPECT_DOUBLE_EQ(hoja.Cell(fila, 3).NumberValue(), e.horas);
    EXPECT_EQ(hoja.Cell(fila, 4).TextValue(), e.factura);
    // The amounts are compared with a small tolerance because decimals such as 254.1 have no exact
    // binary form.
    EXPECT_NEAR(hoja.Cell(fila, 5).NumberValue(), e.mob, 1e-9);
    EXPECT_NEAR(hoja.Cell(fila, 6).NumberValue(), e.mat, 1e-9);
    EXPECT_NEAR(hoja.Cell(fila, 7).NumberValue(), e.total, 1e-9);
    EXPECT_EQ(hoja.Cell(fila, 8).TextValue(), e.taller);
  }
  // Without the history only R2.
  c.ConHistorico = false;
  EXPECT_EQ(mantto::ReunirManttoEquiExcel(ctx(), c, e1_).size(), 1u);
  // Every machine of the filter: R2 and R3 live, R1 from the archived copy.
  c.VehiSele = 1;
  c.ConHistorico = true;
  // The machine argument is 0 here on purpose: with VehiSele at 1 it must not narrow the rows.
  EXPECT_EQ(mantto::ReunirManttoEquiExcel(ctx(), c, 0).size(), 3u);
}

// Only the dialog's criteria choose, never the page's saved filter; the
// workshop and the dates (both bounds included) reach the archived records
// as the live ones; a record without a date leaves its "FECHA" cell empty.
TEST_F(ExportarManttoEquiTest, OnlyTheDialogsCriteriaChooseLiveAndArchivedAlikeAndNoDateLeavesTheCellEmpty) {
  {
    platform::TIniFile ini(ini_);
    // Workshop sur_ and a start of 01/03/2025 would both leave R1 out if the saved filter were
    // applied. The two rows expected below show that it is not.
    ini.WriteString("ManttoEqui", "CodTaller", QString::number(sur_));
    ini.WriteString("ManttoEqui", "FechaDel", "01/03/2025");
  }
  mantto::TCriteriosExcelMantto c;
  c.VehiSele = 0;
  EXPECT_EQ(mantto::ReunirManttoEquiExcel(ctx(), c, e1_).size(), 2u);
  mantto::TCriteriosHisto h;
  h.Seleccion = 0;
  h.Hasta = QDate(2025, 1, 31);
  // From here R1 is archived and R2 live, so each case below shows which of the two sources
  // answered.
  ASSERT_EQ(mantto::PasarDatosHistorico(ctx(), mantto::TipoManttoEquipo(), e1_, h).Registros, 1);  // R1
  c.ConHistorico = true;
  struct TCaso {
    int taller;
    QDate desde, hasta;
    std::size_t filas;
  };
  // A null date sets no bound and workshop 0 means any. norte_ finds only the archived R1 and sur_
  // only the live R2. The range 10/01 to 10/01 keeps R1 on both bounds; 11/01 to 15/03 misses R1
  // by one day and keeps R2 on its upper bound.
  const TCaso casos[] = {{norte_, {}, {}, 1},
                         {sur_, {}, {}, 1},
                         {0, QDate(2025, 1, 10), QDate(2025, 1, 10), 1},
                         {0, QDate(2025, 1, 11), QDate(2025, 3, 15), 1},
                         {0, {}, {}, 2}};
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.taller);
    c.Taller = caso.taller;
    c.Desde = caso.desde;
    c.Hasta = caso.hasta;
    EXPECT_EQ(mantto::ReunirManttoEquiExcel(ctx(), c, e1_).size(), caso.filas);
  }
  // The reset also drops ConHistorico, so the archived R1 stays out and the export holds R2 alone:
  // two rows with the heading.
  c = {};
  c.VehiSele = 0;
  Cambiar("ManttoEquipos", r2_, {{"FECHA", engine::TValue()}});
  common::TRespuestasSimuladas respuestas;
  QString ruta;
  ASSERT_EQ(mantto::ExportarManttoEquiExcel(ctx(), c, e1_, [&] { return RutaExcelEqui("sin_fecha.xlsx"); }, nullptr,
                                            &ruta),
            mantto::TResultadoExcel::Escrito);
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  ASSERT_EQ(libro.ActiveSheet().RowCount(), 2);
  // The cell must be truly empty, neither a zero day nor a blank text. The workshop is still found
  // in column 8, so the missing date does not shift the rest of the row.
  EXPECT_EQ(libro.ActiveSheet().Cell(2, 2).Kind(), ss::TCellKind::Empty);
  EXPECT_EQ(libro.ActiveSheet().Cell(2, 8).TextValue(), "TALLER SUR");
}

TEST_F(ExportarManttoEquiTest, NothingGatheredWritesNoFile) {
  mantto::TCriteriosExcelMantto c;
  c.VehiSele = 0;
  // Turns true if the first export asks for a path. It must stay false, because the user is not
  // asked where to save when there is nothing to save.
  bool preguntado = false;
  common::TRespuestasSimuladas respuestas;
  // No machine selected: none, not all.
  EXPECT_EQ(mantto::ExportarManttoEquiExcel(ctx(), c, 0,
                                            [&] {
                                              preguntado = true;
                                              return RutaExcelEqui("nada.xlsx");
                                            },
                                            nullptr),
            mantto::TResultadoExcel::SinDatos);
  // This time a machine is given, but its latest record is from 15/03/2025, so a start of
  // 01/05/2025 leaves no rows.
  c.Desde = QDate(2025, 5, 1);
  EXPECT_EQ(mantto::ExportarManttoEquiExcel(ctx(), c, e1_, [&] { return RutaExcelEqui("nada.xlsx"); }, nullptr),
            mantto::TResultadoExcel::SinDatos);
  EXPECT_FALSE(preguntado);
  // One message for each of the two exports. The ASSERT protects the index used on the next line.
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el archivo Excel");
  EXPECT_FALSE(QFile::exists(RutaExcelEqui("nada.xlsx")));
}

}  // namespace
}  // namespace equipos::testing
