// "Pasar Datos a Excel" of tyre jobs: the workbook read back, use figures
// of live and history jobs, bounds and the empty export.
#include <gtest/gtest.h>

#include <QFile>

#include "app/tyres/exportar_ruedas.h"
#include "tests/app/tyres/ruedas_fixture.h"

namespace ruedas::testing {
namespace {

namespace ss = platform::spreadsheet;

// Stores jobs for one vehicle, v_, whose counter stands at 60,000 km, and checks what the export
// makes of them. ReunirRuedasExcel returns the rows in memory, while ExportarRuedasExcel asks a
// callback for the file name, writes the workbook and hands back its final path. A live job's use
// is the counter less the job's own kilometres; a replaced job in the history carries the distance
// it ran. Messages are read back through TRespuestasSimuladas.
class ExportarRuedasTest : public RuedasTest {
 protected:
  QString Ruta(const char* nombre) const { return QString::fromStdString(carpeta_ + "/" + nombre); }
};

TEST_F(ExportarRuedasTest, JobsAreWrittenAsTypedCells) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1, 2}, "", true);
  ASSERT_GT(a, 0);
  Insertar("Ruedas", {{"MATRICULA", v_}, {"S_MATRICULA", "1234-BCD"}, {"KILOMETROS", 59000}});  // no date
  TCriteriosExcelRuedas c;
  c.VehiSele = 0;
  QString ruta;
  ASSERT_EQ(ExportarRuedasExcel(ctx(), c, v_, false, {}, [&] { return Ruta("Neumaticos.xls"); }, nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  // The callback offered an .xls name, so later steps must open the file through ruta, not through
  // the name they gave.
  EXPECT_EQ(ruta, Ruta("Neumaticos.xlsx"));
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  EXPECT_EQ(hoja.Name(), ss::SheetNameFromFileName(ruta));
  const char* titulos[] = {"MATRICULA", "FECHA", "CANTIDAD",  "KILOMETROS", "KM USO",  "HORAS",
                           "HORAS USO", "TOTAL MOB", "TOTAL MAT", "TOTAL", "FACTURA", "TALLER"};
  for (int col = 1; col <= 12; ++col) EXPECT_EQ(hoja.Cell(1, col).TextValue(), titulos[col - 1]);
  ASSERT_EQ(hoja.RowCount(), 3);
  // No date first, its date cell empty.
  EXPECT_TRUE(hoja.Cell(2, 2).IsEmpty());
  // 60,000 on the counter less the job's 59,000.
  EXPECT_EQ(hoja.Cell(2, 5).NumberValue(), 1000);
  EXPECT_EQ(hoja.Cell(3, 1).TextValue(), "1234-BCD");
  EXPECT_EQ(hoja.Cell(3, 2).ToDate(), QDate(2024, 5, 10));
  EXPECT_EQ(hoja.Cell(3, 3).NumberValue(), 2);
  EXPECT_EQ(hoja.Cell(3, 4).NumberValue(), 40000);
  // The kind is checked apart from the value, so that a figure written as text would fail.
  EXPECT_EQ(hoja.Cell(3, 5).Kind(), ss::TCellKind::Number);
  EXPECT_EQ(hoja.Cell(3, 5).NumberValue(), 20000);
  EXPECT_EQ(hoja.Cell(3, 8).Kind(), ss::TCellKind::Number);
  EXPECT_NEAR(hoja.Cell(3, 8).NumberValue(), 65.34, 1e-9);
  // The job has labour but no materials, so the total equals the labour amount.
  EXPECT_NEAR(hoja.Cell(3, 10).NumberValue(), 65.34, 1e-9);
}

TEST_F(ExportarRuedasTest, HistoryRowsKeepTheirStoredUse) {
  common::TRespuestasSimuladas respuestas;
  Trabajo(v_, QDate(2024, 5, 10), 40000, {1}, "");
  Trabajo(v_, QDate(2025, 3, 10), 55000, {1}, "");  // replaces the first: 15.000 km run
  TCriteriosExcelRuedas c;
  c.VehiSele = 0;
  c.ConHistorico = true;
  const std::vector<TFilaExcelRueda> filas = ReunirRuedasExcel(ctx(), c, v_, false, {});
  ASSERT_EQ(filas.size(), 2u);
  EXPECT_EQ(filas[0].Fecha, QDate(2024, 5, 10));
  EXPECT_EQ(filas[0].KmUso, 15000);
  EXPECT_EQ(filas[1].KmUso, 5000);  // live: 60.000 - 55.000
  // The history export alone, and the bounds.
  EXPECT_EQ(ReunirRuedasExcel(ctx(), c, v_, true, {}).size(), 1u);
  c.ConHistorico = false;
  // One day after the newer job; with the history off as well, neither job is left.
  c.Desde = QDate(2025, 3, 11);
  EXPECT_TRUE(ReunirRuedasExcel(ctx(), c, v_, false, {}).empty());
}

TEST_F(ExportarRuedasTest, NothingGatheredWritesNoFile) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosExcelRuedas c;
  c.VehiSele = 1;
  bool preguntado = false;
  EXPECT_EQ(ExportarRuedasExcel(ctx(), c, v_, false, {},
                                [&] {
                                  preguntado = true;
                                  return Ruta("nada.xls");
                                },
                                nullptr),
            kit::TResultadoExcel::SinDatos);
  // The name is asked for only once there are rows to write.
  EXPECT_FALSE(preguntado);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el archivo Excel");
  // Looks for .xlsx because the export changes the extension it is given.
  EXPECT_FALSE(QFile::exists(Ruta("nada.xlsx")));
}

}  // namespace
}  // namespace ruedas::testing
