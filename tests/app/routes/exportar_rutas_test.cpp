// The routes export: the workbook read back (times, dates, numbers), the
// history sheets after the live ones, and nothing to export.
#include <gtest/gtest.h>

#include <QFile>

#include "app/routes/exportar_rutas.h"
#include "app/routes/historico_rutas.h"
#include "common/mensajes.h"
#include "tests/app/routes/rutas_fixture.h"

namespace routes::testing {
namespace {

namespace ss = platform::spreadsheet;

class ExportarRutasTest : public RutasTest {
 protected:
  QString RutaExcelRutas(const char* nombre) const { return QString::fromStdString(carpeta_ + "/" + nombre); }
  // Saves a 100 km sheet leaving at 12:00 with one itinerary of 100, and returns its code. A
  // helper that returns a value cannot use ASSERT, so a failed save is reported and the test goes
  // on.
  int HojaExcel(int v, const QDate& fecha, int km0) {
    auto hoja = NuevaHoja(v, km0, km0 + 100, fecha);
    hoja->Datos().hora_sale = QTime(12, 0);
    hoja->AnadirItinerario(Itinerario(100));
    EXPECT_TRUE(hoja->Aceptar().hecho);
    return hoja->Codigo();
  }
};

TEST_F(ExportarRutasTest, HojasVivasYDespuesLasDelHistorico) {
  const int v = Vehiculo("1234-BCD", 245000, {});
  HojaExcel(v, QDate(2025, 1, 10), 245000);
  HojaExcel(v, QDate(2025, 2, 10), 245100);
  // The limit of 31 January moves only the January sheet, hence the 1; February's stays live. The
  // two sheets chain their kilometres, 245000 to 245100 and then on to 245200.
  ASSERT_EQ(PasarRutasAHistorico(ctx(), {v, QDate(2025, 1, 31)}), 1);

  for (const bool con_historico : {false, true}) {
    SCOPED_TRACE(con_historico);
    TCriteriosExcelRutas c;
    c.con_historico = con_historico;
    QString ruta;
    const QString nombre = RutaExcelRutas(con_historico ? "rutas_h.xlsx" : "rutas.xlsx");
    // The file name comes from a callback, and the path of the written workbook comes back in
    // ruta, which is what gets read below.
    ASSERT_EQ(ExportarRutasExcel(ctx(), c, [&] { return nombre; }, nullptr, &ruta), kit::TResultadoExcel::Escrito);
    const ss::TWorkbook libro = ss::ReadWorkbook(ruta);
    const ss::TSheet& hoja = libro.ActiveSheet();
    const std::vector<const char*> titulos = {"MATRICULA", "EXPEDIENTE", "SERVICIO",   "FECHA SALE",
                                              "HORA SALE", "FECHA LLEGA", "HORA LLEGA", "REMOLQUE",
                                              "HORAS TRAB", "INGRESOS",   "GASTOS"};
    for (std::size_t i = 0; i < titulos.size(); ++i) {
      EXPECT_EQ(hoja.Cell(1, static_cast<int>(i) + 1).TextValue(), titulos[i]) << i;
    }
    // The title row counts: 1 + 1 live sheet = 2, and 3 with the history.
    ASSERT_EQ(hoja.RowCount(), con_historico ? 3 : 2);
    EXPECT_EQ(hoja.Cell(2, 1).TextValue(), "1234-BCD");
    // February stands above January although it is later: live sheets go first, whatever their
    // date.
    EXPECT_EQ(hoja.Cell(2, 4).ToDate(), QDate(2025, 2, 10));
    // A time cell (the day fraction shown hh:mm), not a text.
    EXPECT_EQ(hoja.Cell(2, 5).Kind(), ss::TCellKind::DateTime);
    EXPECT_EQ(hoja.Cell(2, 5).DateTimeValue().time(), QTime(12, 0));
    EXPECT_DOUBLE_EQ(hoja.Cell(2, 10).NumberValue(), 100);
    if (con_historico) {
      EXPECT_EQ(hoja.Cell(3, 4).ToDate(), QDate(2025, 1, 10));
    }
  }
}

TEST_F(ExportarRutasTest, SinDatosNoHayArchivo) {
  // It has to exist before the export runs, because it collects the message checked below.
  common::TRespuestasSimuladas respuestas;
  const QString nombre = RutaExcelRutas("vacio.xlsx");
  EXPECT_EQ(ExportarRutasExcel(ctx(), {}, [&] { return nombre; }), kit::TResultadoExcel::SinDatos);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos para generar el archivo Excel"));
  EXPECT_FALSE(QFile::exists(nombre));
}

}  // namespace
}  // namespace routes::testing
