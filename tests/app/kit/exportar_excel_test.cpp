// The export flow over typed columns: written and read back, nothing to
// export, no file chosen, and a failure that leaves no file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/kit/exportar_excel.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace kit::exportar_excel_test {
namespace {

namespace ss = platform::spreadsheet;
using TClase = TColumnaExcel::TClase;

const std::vector<TColumnaExcel> kColumnas = {
    {"IMPORTE", TClase::Numero}, {"FECHA", TClase::Fecha}, {"HORA", TClase::Hora}, {"NOTA", TClase::Texto, 5}};

TExportacionExcel Exportacion(std::vector<TFilaExcel> filas, QString archivo, int* pasos) {
  TExportacionExcel e;
  e.columnas = kColumnas;
  e.reunir = [filas, pasos](const std::function<void()>& paso) {
    for (std::size_t i = 0; i < filas.size(); ++i) {
      paso();
      ++*pasos;
    }
    return filas;
  };
  e.elegir = [archivo] { return archivo; };
  return e;
}

TEST(ExportarExcel, TypedCellsReadBackAsWritten) {
  QTemporaryDir dir;
  int pasos = 0;
  QString ruta;
  const std::vector<TFilaExcel> filas = {{1234.5678, QDate(2026, 3, 2), QTime(7, 5), QString("ABCDEFGH")},
                                         {0.125, QDate(), QTime(), QString()}};
  common::TRespuestasSimuladas respuestas;
  // The extension is added when the choice has none.
  ASSERT_EQ(ExportarExcel(Exportacion(filas, dir.filePath("libro"), &pasos), &ruta), TResultadoExcel::Escrito);
  EXPECT_EQ(ruta, dir.filePath("libro.xlsx"));
  EXPECT_EQ(pasos, 2);
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  ASSERT_EQ(hoja.RowCount(), 3);  // the titles, then the rows
  EXPECT_EQ(hoja.Cell(1, 1).TextValue(), "IMPORTE");
  EXPECT_DOUBLE_EQ(hoja.Cell(2, 1).NumberValue(), 1234.5678);  // every decimal kept
  EXPECT_EQ(hoja.Cell(2, 2).DateTimeValue().date(), QDate(2026, 3, 2));
  EXPECT_EQ(hoja.Cell(2, 3).TextValue(), "07:05");
  EXPECT_EQ(hoja.Cell(2, 4).TextValue(), "ABCDE");  // cut to the field
  EXPECT_DOUBLE_EQ(hoja.Cell(3, 1).NumberValue(), 0.125);
  EXPECT_TRUE(hoja.Cell(3, 2).IsEmpty());  // no date stays empty
  EXPECT_TRUE(hoja.Cell(3, 3).IsEmpty());
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

TEST(ExportarExcel, NothingGatheredNoFileChosenAndAFailure) {
  QTemporaryDir dir;
  // The error handler's log in the test's folder.
  common::tExcepcion::EstablecerRutaRegistro(dir.filePath("errores.txt"));
  int pasos = 0;
  {
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(ExportarExcel(Exportacion({}, dir.filePath("vacio.xlsx"), &pasos)), TResultadoExcel::SinDatos);
    ASSERT_EQ(respuestas.Mostrados().size(), 1u);
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el archivo Excel");
    EXPECT_FALSE(QFile::exists(dir.filePath("vacio.xlsx")));
  }
  const std::vector<TFilaExcel> filas = {{1.0, QDate(2026, 3, 2), QTime(), QString("X")}};
  {
    common::TRespuestasSimuladas respuestas;
    EXPECT_EQ(ExportarExcel(Exportacion(filas, {}, &pasos)), TResultadoExcel::SinArchivo);
    EXPECT_TRUE(respuestas.Mostrados().empty());
  }
  {
    common::TRespuestasSimuladas respuestas;
    const QString ruta = dir.filePath("no/existe/libro.xlsx");
    EXPECT_EQ(ExportarExcel(Exportacion(filas, ruta, &pasos)), TResultadoExcel::Fallo);
    ASSERT_FALSE(respuestas.Mostrados().empty());
    EXPECT_EQ(respuestas.Mostrados()[0].texto, "No se ha podido crear el Archivo Excel.");
    EXPECT_FALSE(QFile::exists(ruta));
  }
  common::tExcepcion::EstablecerRutaRegistro({});
}

}  // namespace
}  // namespace kit::exportar_excel_test
