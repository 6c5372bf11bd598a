// "Pasar Datos a Excel" of entries and issues: the dialog's selection in
// its order, read back from the workbook; quantities keep their decimals.
#include <gtest/gtest.h>

#include <QFile>

#include "app/warehouse/exportar_movimientos.h"
#include "app/warehouse/historico_movimientos.h"
#include "common/mensajes.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

namespace ss = platform::spreadsheet;

// Gives the tests one export helper: it hands over a ready-made file chooser, expects the result
// Escrito and returns the path the export reports, so that a workbook can be read straight back
// with ReadWorkbook.
class ExportarMovimientosTest : public AlmacenTest {
 protected:
  QString Exportar(const TCriteriosEntradas& c, bool historia, int orden, const char* nombre) {
    const QString elegido = QString::fromStdString(carpeta_ + "/" + nombre);
    const std::function<QString()> elegir = [&] { return elegido; };
    QString ruta;
    // The options carry a pointer to elegir, which itself refers to elegido; both are locals, so
    // they must outlive this call and not be kept after it.
    EXPECT_EQ(ExportarEntradasExcel(ctx(), c, {historia, orden, &elegir, nullptr}, &ruta),
              kit::TResultadoExcel::Escrito);
    return ruta;
  }
};

TEST_F(ExportarMovimientosTest, EntriesByBrandWithTheirDecimalsAndThenFromTheHistory) {
  Entrada("A-1", {{"CANTIDAD", 2.5}, {"PRECIO", 4.0}, {"S_MARCA_ARTI", "MANN"}, {"S_PROVEEDOR", "SUR"}});
  Entrada("A-2", {{"CANTIDAD", 3.0}, {"PRECIO", 6.0}, {"S_MARCA_ARTI", "BOSCH"}, {"IMPORTE", 18.0}});
  // The order goes in as a position in the list, looked up by its name, so the test survives a
  // reordering of that list.
  const int marca = static_cast<int>(OrdenesExcelEntradas(false).indexOf("Marca"));
  const ss::TWorkbook libro = ss::ReadWorkbook(Exportar({}, false, marca, "entradas.xls"));
  const ss::TSheet& hoja = libro.ActiveSheet();
  const QStringList titulos = {"ALBARAN", "FECHA",    "FAMILIA", "REFERENCIA", "ARTICULO",  "MARCA",
                               "MODELO",  "TIPO",     "MEDIDA",  "CANTIDAD",   "PRECIO",    "IMPORTE",
                               "DESCUENTO", "IMPUESTOS", "TOTAL", "PROVEEDOR"};
  ASSERT_EQ(hoja.ColumnCount(), 16);
  for (int col = 1; col <= 16; ++col) EXPECT_EQ(hoja.Cell(1, col).TextValue(), titulos[col - 1]);
  ASSERT_EQ(hoja.RowCount(), 3);
  // BOSCH sorts before MANN, so A-2 comes first although A-1 was entered first. Row 1 holds the
  // titles, hence data from row 2 and three rows in all.
  EXPECT_EQ(hoja.Cell(2, 1).TextValue(), "A-2");
  EXPECT_EQ(hoja.Cell(2, 10).NumberValue(), 3);
  EXPECT_EQ(hoja.Cell(2, 12).NumberValue(), 18);
  EXPECT_EQ(hoja.Cell(3, 10).NumberValue(), 2.5);
  EXPECT_EQ(hoja.Cell(3, 16).TextValue(), "SUR");
  EXPECT_EQ(hoja.Cell(3, 2).ToDate(), QDate(2025, 1, 1));

  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  EXPECT_EQ(PasarEntradasHistorico(ctx(), {}).filas, 2);
  const int marca_h = static_cast<int>(OrdenesExcelEntradas(true).indexOf("Marca"));
  const ss::TWorkbook historia = ss::ReadWorkbook(Exportar({}, true, marca_h, "historia.xls"));
  const ss::TSheet& h = historia.ActiveSheet();
  // The history sheet has no ALBARAN column: 16 - 1 = 15, FECHA moves to column 1 and CANTIDAD
  // from column 10 to 9.
  ASSERT_EQ(h.ColumnCount(), 15);
  EXPECT_EQ(h.Cell(1, 1).TextValue(), "FECHA");
  EXPECT_EQ(h.Cell(2, 9).NumberValue(), 3);
  EXPECT_EQ(h.Cell(3, 9).NumberValue(), 2.5);
}

TEST_F(ExportarMovimientosTest, AnEmptySelectionWritesNoFile) {
  Entrada("A-1", {{"FAMILIA", 3}});
  TCriteriosEntradas c;
  c.familia = 4;
  // The quotes are part of the text searched for. Pasted raw into the SQL they would make the
  // condition true and A-1 would be exported.
  c.albaran = "X' or '1'='1";
  const QString elegido = QString::fromStdString(carpeta_ + "/nada.xls");
  const std::function<QString()> elegir = [&] { return elegido; };
  common::TRespuestasSimuladas respuestas;
  EXPECT_EQ(ExportarEntradasExcel(ctx(), c, {false, 0, &elegir, nullptr}), kit::TResultadoExcel::SinDatos);
  EXPECT_EQ(respuestas.Mostrados().at(0).texto, "No hay datos para generar el archivo Excel");
  EXPECT_FALSE(QFile::exists(elegido));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(carpeta_ + "/nada.xlsx")));
}

TEST_F(ExportarMovimientosTest, IssuesOfAVehicleByDate) {
  // The February issue goes in before the January one, so only a sort by date gives the expected
  // rows; the issue of vehicle 2 must drop out.
  Salida({{"MATRI_VEHI", 1}, {"S_MATRI_VEHI", "1234-ABC"}, {"FECHA", Dia(2025, 2, 1)}, {"CANTIDAD", 1.25}});
  Salida({{"MATRI_VEHI", 1}, {"S_MATRI_VEHI", "1234-ABC"}, {"FECHA", Dia(2025, 1, 1)}, {"CANTIDAD", 2.0}});
  Salida({{"MATRI_VEHI", 2}, {"FECHA", Dia(2025, 1, 1)}});
  TFiltroSalidas f;
  f.vehiculo = 1;
  const std::vector<kit::TFilaExcel> filas = ReunirSalidasExcel(ctx(), f, false, 0);
  ASSERT_EQ(filas.size(), 2u);
  // std::get throws when the cell holds another type, so these lines check that dates and
  // quantities arrive typed as well as their values.
  EXPECT_EQ(std::get<QDate>(filas[0][0]), QDate(2025, 1, 1));
  EXPECT_EQ(std::get<double>(filas[1][10]), 1.25);
  EXPECT_EQ(ColumnasExcelSalidas().size(), 17u);
}

}  // namespace
}  // namespace warehouse::testing
