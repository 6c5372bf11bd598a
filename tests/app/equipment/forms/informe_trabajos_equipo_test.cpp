// The works hours report: the staged works of the chosen machine within the
// dates and the printed totals.
#include <QDir>

#include "app/equipment/informe_trabajos_equipo.h"
#include "app/equipment/trabajos_equipo.h"
#include "common/mensajes.h"
#include "tests/app/equipment/equipos_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipos::testing {
namespace {

class InformeHorasEquiTest : public EquiposTest {
 protected:
  int TrabajoHoras(int equipo, const QDate& fecha, double actual) {
    TEditorTrabajo t(ctx(), equipo);
    t.CambiarFecha(fecha);
    t.Datos().Actual = actual;
    t.Datos().Trabajo = "Excavación";
    return t.Aceptar();
  }
};

TEST_F(InformeHorasEquiTest, ElSeleccionadoEntreFechasSumaSusHoras) {
  estado().FiltroEquipos.Estado = -1;
  const int e1 = Maquina("E1", "0", 250);
  const int e2 = Maquina("E2", "0", 0);
  TrabajoHoras(e1, QDate(2024, 1, 5), 260);
  TrabajoHoras(e1, QDate(2024, 1, 8), 275.5);
  TrabajoHoras(e1, QDate(2024, 2, 1), 300);
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(GenerarInformeHorasEqui(ctx(), {true, e2, {}, {}}).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos de trabajos de equipos para listar"));

  const TCriteriosHorasEqui c{true, e1, QDate(2024, 1, 1), QDate(2024, 1, 31)};
  EXPECT_EQ(LlenarListaHorasEqui(ctx(), c), 2);
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  const auto informe = GenerarInformeHorasEqui(ctx(), c);
  ASSERT_TRUE(informe.has_value());
  const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath("horas.pdf");
  QString error;
  ASSERT_TRUE(informe->ExportPdf(ruta, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(ruta).simplified();
  for (const char* esperado : {"Trabajos de Equipos", "Matrícula: E1", "05/01/2024", "15,50",
                               "Total Horas Trabajo: 25,50", "Excavación"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  EXPECT_FALSE(texto.contains("01/02/2024"));
}

}  // namespace
}  // namespace equipos::testing
