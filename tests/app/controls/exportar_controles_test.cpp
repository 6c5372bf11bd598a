// The controls export: live controls with their days left counted from
// today, then (with history) the history rows with their stored text, typed
// cells read back from the workbook, and nothing to write giving no file.
#include <gtest/gtest.h>

#include <QFile>

#include "app/controls/exportar_controles.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

namespace ss = platform::spreadsheet;

// Exports vehicle controls to a workbook and reads it back, so the checks see what the cells hold
// and not what was meant to be written. One function serves both layouts: its flag chooses between
// live controls, with history added on request, and the archived controls alone, which use fewer
// columns. The path comes from a callback that is reached only when there are rows. The file is
// then opened by the path the export hands back, not by the name offered.
class ExportarControlesTest : public ControlesTest {
 protected:
  QString Ruta(const char* nombre) const { return QString::fromStdString(carpeta_ + "/" + nombre); }
};

TEST_F(ExportarControlesTest, LiveThenHistoryRowsAsTypedCells) {
  common::TRespuestasSimuladas respuestas;
  hoy_ = QDate(2025, 6, 10);
  ASSERT_TRUE(Anadir(a_, itv_, QDate(2024, 6, 30), QDate(2025, 6, 30)));
  Cambiar("DatosControles", Control(a_, itv_), {{"TOTAL", 140.6}});
  ASSERT_TRUE(Anadir(a_, seguro_, QDate(2024, 1, 1), QDate(2026, 1, 1)));
  // The expiry is blanked directly in the table after a normal add, to get a live row without one;
  // its cell must come out empty.
  Cambiar("DatosControles", Control(a_, seguro_), {{"CADUCIDAD", engine::TValue()}});
  Insertar("HistoMatriculas", {{"COD_MATRI", a_}, {"MATRICULA", "1234-ABC"}});
  // The stored text disagrees with the dates on purpose. Counted from 10 June 2025, an expiry on
  // 30 June 2024 is 345 days past, so reading "Hace 3 días" back proves that history rows keep
  // their text and are not recounted.
  Insertar("HistoControles", {{"MATRICULA", a_}, {"S_MATRICULA", "1234-ABC"}, {"S_TIPO_CONTROL", "ITV"},
                              {"RENOVACION", Dia(2023, 6, 30)}, {"CADUCIDAD", Dia(2024, 6, 30)},
                              {"DIAS_FALTAN", "Hace 3 días"}, {"TOTAL", 120.0}});
  TCriteriosExcelControles c;
  c.VehiSele = 0;
  c.ConHistorico = true;
  QString ruta;
  ASSERT_EQ(ExportarControlesExcel(ctx(), c, a_, false, {}, [&] { return Ruta("controles.xls"); }, nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  EXPECT_EQ(hoja.Cell(1, 1).TextValue(), "MATRICULA");
  EXPECT_EQ(hoja.Cell(1, 14).TextValue(), "TOTAL");
  // The title row, two live controls and one archived period.
  ASSERT_EQ(hoja.RowCount(), 4);
  // Renewal order: the insurance (2024-01-01) first, then the ITV.
  EXPECT_TRUE(hoja.Cell(2, 5).IsEmpty());
  EXPECT_EQ(hoja.Cell(3, 3).TextValue(), "ITV");
  EXPECT_EQ(hoja.Cell(3, 5).ToDate(), QDate(2025, 6, 30));
  // From 10 June to 30 June 2025: a live row is counted at the time of the export.
  EXPECT_EQ(hoja.Cell(3, 6).TextValue(), "Faltan 20 días");
  EXPECT_EQ(hoja.Cell(3, 14).Kind(), ss::TCellKind::Number);
  EXPECT_DOUBLE_EQ(hoja.Cell(3, 14).NumberValue(), 140.6);
  EXPECT_EQ(hoja.Cell(4, 6).TextValue(), "Hace 3 días");
  EXPECT_DOUBLE_EQ(hoja.Cell(4, 14).NumberValue(), 120);
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST_F(ExportarControlesTest, HistoryExportAndNothingToWrite) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosExcelControles c;
  // All vehicles are asked for and there are still no controls, so the criteria are not what
  // empties the result.
  c.VehiSele = 1;
  int preguntas = 0;
  EXPECT_EQ(ExportarControlesExcel(ctx(), c, a_, false, {},
                                   [&] {
                                     ++preguntas;
                                     return Ruta("nada.xls");
                                   },
                                   nullptr),
            kit::TResultadoExcel::SinDatos);
  EXPECT_EQ(preguntas, 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el archivo Excel");
  EXPECT_FALSE(QFile::exists(Ruta("nada.xlsx")));

  Insertar("HistoMatriculas", {{"COD_MATRI", a_}, {"MATRICULA", "1234-ABC"}});
  Insertar("HistoControles", {{"MATRICULA", a_}, {"S_TIPO_CONTROL", "ITV"}, {"POLIZA_SEG", "P-1"}, {"TOTAL", 7.5}});
  QString ruta;
  // The vehicle argument is 0 here, which is valid because the criteria take all vehicles.
  ASSERT_EQ(ExportarControlesExcel(ctx(), c, 0, true, {}, [&] { return Ruta("histo.xls"); }, nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  // In the history layout the policy is the sixth column and the total the seventh, against the
  // fourteenth in the live layout.
  EXPECT_EQ(hoja.Cell(1, 6).TextValue(), "POLIZA SEG.");
  EXPECT_EQ(hoja.Cell(2, 6).TextValue(), "P-1");
  EXPECT_DOUBLE_EQ(hoja.Cell(2, 7).NumberValue(), 7.5);
}

}  // namespace
}  // namespace controles::testing
