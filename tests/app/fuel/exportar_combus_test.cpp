// "Pasar Datos a Excel" of the vehicle fuel page: one sheet row per filled
// fuel line, exact quantities, the figures computed from them, the record's
// criteria on any line, the history rows and the empty export.
#include "app/fuel/exportar_combus.h"

#include <gtest/gtest.h>

#include <QFile>

#include "common/mensajes.h"
#include "tests/app/fuel/combus_fixture.h"

namespace fuel::testing {
namespace {

namespace ss = platform::spreadsheet;

// Two vehicles are set up so that each test can tell the selected one, v_, from the rest.
class ExportarCombusTest : public CombusTest {
 protected:
  void SetUp() override {
    CombusTest::SetUp();
    v_ = Vehiculo("1234-BCD", 10400, {{1, false, 0}, {3, false, 0}});
    otro_ = Vehiculo("2345-CDF", 0, {{1, false, 0}});
  }
  QString RutaExcelCombus(const char* nombre) const { return QString::fromStdString(carpeta_ + "/" + nombre); }

  // A record with line 1 (km) and line 3 (hours) of vehicle v.
  int RegistroDosLineas(int v, const std::string& matricula, const char* tabla = "Combustible") {
    return Insertar(tabla, {{"MATRICULA", v},
                            {"S_MATRICULA", matricula},
                            {"COMBUSTIBLE1", gasoleo_},
                            {"S_COMBUSTIBLE1", "GASOLEO"},
                            {"FECHA1", Dia(2025, 3, 10)},
                            {"KM_ANTERIOR1", 10000},
                            {"KM_ACTUAL1", 10400},
                            {"CANTIDAD1", 40.5},
                            {"PRECIO1", 1.25},
                            {"IMPORTE1", 50.625},
                            {"TOTAL_1", 50.625},
                            {"S_COMBUS_PROPIO1", "NO"},
                            {"DEPOSITO1", 7},
                            {"COMBUSTIBLE3", gasoleo_},
                            {"S_COMBUSTIBLE3", "GASOLEO"},
                            {"FECHA3", Dia(2025, 3, 12)},
                            {"H_ANTERIOR3", 100.0},
                            {"H_ACTUAL3", 104.0},
                            {"CANTIDAD3", 20.0}});
  }

  int v_ = 0, otro_ = 0;
};

TEST_F(ExportarCombusTest, LineasComoCeldasConCantidadExacta) {
  common::TRespuestasSimuladas respuestas;
  RegistroDosLineas(v_, "1234-BCD");
  // A record of the other vehicle, which must stay out because only the selected vehicle is
  // exported.
  RegistroDosLineas(otro_, "2345-CDF");
  TCriteriosExcelCombus c;
  c.VehiSele = 0;
  QString ruta;
  // The callback stands in for the save dialog and answers with an .xls name; the path handed back
  // through ruta has the extension .xlsx.
  ASSERT_EQ(ExportarCombusExcel(ctx(), c, v_, false, {}, [&] { return RutaExcelCombus("combustible.xls"); }, nullptr,
                                &ruta),
            kit::TResultadoExcel::Escrito);
  EXPECT_EQ(ruta, RutaExcelCombus("combustible.xlsx"));
  const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
  const ss::TSheet& hoja = libro.ActiveSheet();
  EXPECT_EQ(hoja.Name(), "combustible.xlsx");
  const char* titulos[] = {"MATRICULA",     "COMBUSTIBLE",      "FECHA",        "KM ANTERIOR",   "KM ACTUAL",
                           "RECORRIDO",     "CONSUMO MEDIO",    "HORAS ANT",    "HORAS ACTUAL",  "HORAS TRABAJO",
                           "CONSU MEDIO HORA", "CANTIDAD",      "PRECIO",       "IMPORTE",       "DESCUENTO",
                           "TOTAL",         "COMBUS PROPIO",    "DEPOSITO",     "SURTIDOR",      "FORMAPAGO",
                           "REPOSTADO POR"};
  // Sheet rows and columns count from 1 while the array counts from 0, hence col - 1. Row 1 holds
  // the titles.
  for (int col = 1; col <= 21; ++col) EXPECT_EQ(hoja.Cell(1, col).TextValue(), titulos[col - 1]) << col;
  ASSERT_EQ(hoja.RowCount(), 3);
  EXPECT_EQ(hoja.Cell(2, 1).TextValue(), "1234-BCD");
  EXPECT_EQ(hoja.Cell(2, 3).ToDate(), QDate(2025, 3, 10));
  EXPECT_DOUBLE_EQ(hoja.Cell(2, 12).NumberValue(), 40.5);
  EXPECT_DOUBLE_EQ(hoja.Cell(2, 6).NumberValue(), 400);
  // Litres per 100 km: 40.5 / (10400 - 10000) * 100 = 10.125.
  EXPECT_DOUBLE_EQ(hoja.Cell(2, 7).NumberValue(), 10.125);
  EXPECT_DOUBLE_EQ(hoja.Cell(2, 14).NumberValue(), 50.625);
  EXPECT_TRUE(hoja.Cell(2, 10).IsEmpty());
  EXPECT_EQ(hoja.Cell(3, 3).ToDate(), QDate(2025, 3, 12));
  EXPECT_DOUBLE_EQ(hoja.Cell(3, 12).NumberValue(), 20);
  EXPECT_DOUBLE_EQ(hoja.Cell(3, 10).NumberValue(), 4);
  // Consumption per hour: 20 litres over 104 - 100 = 4 hours make 5.
  EXPECT_DOUBLE_EQ(hoja.Cell(3, 11).NumberValue(), 5);
  EXPECT_TRUE(hoja.Cell(3, 6).IsEmpty());
}

// Counts the rows that each scope and filter lets through. The live table gives two lines for v_
// and one for otro_, and the history gives two more for v_.
TEST_F(ExportarCombusTest, CriteriosAlcanceEHistorico) {
  RegistroDosLineas(v_, "1234-BCD");
  // A line whose reading after is not above the one before: no distance.
  Insertar("Combustible", {{"MATRICULA", otro_},
                           {"S_MATRICULA", "2345-CDF"},
                           {"COMBUSTIBLE1", gasoleo_},
                           {"FECHA1", Dia(2025, 1, 5)},
                           {"KM_ANTERIOR1", 500},
                           {"KM_ACTUAL1", 500},
                           {"CANTIDAD1", 10.0}});
  // The history has its own vehicle row, tied to the live vehicle through COD_MATRI.
  Insertar("HistoMatriculas", {{"COD_MATRI", v_}, {"MATRICULA", "1234-BCD"}});
  RegistroDosLineas(v_, "1234-BCD", "HistoCombustible");
  struct Caso {
    const char* nombre;
    int vehi_sele;
    bool con_historico, historico;
    QDate desde;
    int deposito;
    size_t filas;
  };
  const Caso casos[] = {
      {"ninguno elegido", -1, false, false, {}, 0, 0},
      {"seleccionado", 0, false, false, {}, 0, 2},
      {"todos", 1, false, false, {}, 0, 3},
      {"todos con histórico", 1, true, false, {}, 0, 5},
      {"solo histórico", 1, false, true, {}, 0, 2},
      // Line 3's date meets it: both lines of the record go.
      {"desde 11/03 en cualquier línea", 1, false, false, QDate(2025, 3, 11), 0, 2},
      {"depósito 7 en la línea 1", 1, false, false, {}, 7, 2},
      {"depósito sin líneas", 1, false, false, {}, 8, 0},
  };
  for (const Caso& k : casos) {
    TCriteriosExcelCombus c;
    c.VehiSele = k.vehi_sele;
    c.ConHistorico = k.con_historico;
    // A null date or a tank of 0 sets no filter, which is how the scope-only cases pass everything
    // through.
    c.filtro.Desde = k.desde;
    c.filtro.Deposito = k.deposito;
    const auto filas = ReunirCombusExcel(ctx(), c, v_, k.historico, {});
    EXPECT_EQ(filas.size(), k.filas) << k.nombre;
  }
  TCriteriosExcelCombus todos;
  todos.VehiSele = 1;
  const auto filas = ReunirCombusExcel(ctx(), todos, v_, false, {});
  // Fatal on purpose, because the third element is read next.
  ASSERT_EQ(filas.size(), 3u);
  EXPECT_EQ(filas[2].Matricula, "2345-CDF");
  // Both readings are 500, so the distance is missing instead of 0, and without it there is no
  // consumption to divide out.
  EXPECT_FALSE(filas[2].Recorrido.has_value());
  EXPECT_FALSE(filas[2].ConsumoKm.has_value());
}

// No record is inserted, so the export has to stop with a message before creating a file.
TEST_F(ExportarCombusTest, SinDatosNoHayArchivo) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosExcelCombus c;
  c.VehiSele = 0;
  EXPECT_EQ(ExportarCombusExcel(ctx(), c, v_, false, {}, [&] { return RutaExcelCombus("vacio.xls"); }, nullptr),
            kit::TResultadoExcel::SinDatos);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para generar el archivo Excel");
  // Looks for the .xlsx name because that is the extension a successful export writes, even when
  // .xls was asked for.
  EXPECT_FALSE(QFile::exists(RutaExcelCombus("vacio.xlsx")));
}

}  // namespace
}  // namespace fuel::testing
