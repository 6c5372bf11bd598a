// The works history's print: the archived works of the chosen archived
// machine (or all) within the dates, staged with the archived machine's
// data, and the printed history report.
#include <QDir>

#include "app/equipment/informe_histo_trabajos_equipo.h"
#include "app/calc/calc_datos.h"
#include "common/mensajes.h"
#include "tests/app/equipment/histo_trabajos_fixture.h"
#include "tests/platform/report_test_support.h"

namespace equipos::testing {
namespace {

// Two archived machines: H1 with three works, two in January and one in March 2024, and H2 with
// one in January. Each filter below therefore leaves a different, known number of rows.
class InformeHistoHorasEquiTest : public HistoTrabajosTest {
 protected:
  void SetUp() override {
    HistoTrabajosTest::SetUp();
    Archivada(201, "H1", 1, "TRANSPORTES", 480);
    Archivada(202, "H2", 1, "TRANSPORTES", 16);
    // The two figures after the date are the hour readings at start and end, so this work is 460 -
    // 450 = 10 hours and the next 475.25 - 460 = 15.25.
    TrabajoArchivado(201, 2024, 1, 5, 450, 460, "Zanja");
    TrabajoArchivado(201, 2024, 1, 25, 460, 475.25);
    TrabajoArchivado(201, 2024, 3, 1, 475.25, 480);
    TrabajoArchivado(202, 2024, 1, 20, 0, 16);
    estado().PantallaEquiActual = 80;
  }
};

TEST_F(InformeHistoHorasEquiTest, ElSeleccionadoOTodosCopianSoloLosTrabajosDeCadaEquipo) {
  // Each case gives the criteria, one machine or all, its code and the two dates, and the rows
  // expected. An empty date sets no limit: from 15/01/2024 for all machines, H1's works of 25/01
  // and 01/03 and H2's of 20/01 remain, 3 rows.
  struct {
    TCriteriosHorasEqui c;
    int filas;
  } casos[] = {{{true, 201, {}, {}}, 3},
               {{true, 201, QDate(2024, 1, 1), QDate(2024, 1, 31)}, 2},
               {{false, 201, {}, {}}, 4},
               {{false, 0, {}, {}}, 4},  // no current machine: still each machine's own works
               {{false, 201, QDate(2024, 1, 15), {}}, 3},
               {{true, 999, {}, {}}, 0}};
  for (const auto& caso : casos) {
    EXPECT_EQ(LlenarListaHistoHorasEqui(ctx(), caso.c), caso.filas) << caso.c.Equipo << " " << caso.c.Uno;
    // Counts the whole staging table, so it also proves that each call replaces the rows of the
    // one before; left to pile up, the second case would give 5 instead of 2.
    EXPECT_EQ(Contar("ListaTrabajosEqui", {}, calc::TBase::Local), caso.filas);
  }
  LlenarListaHistoHorasEqui(ctx(), {true, 202, {}, {}});
  const std::string w = " Where Matri_Equi = 'H2'";
  // The staged code is the machine's visible one, not the numeric 202 used to choose it.
  EXPECT_EQ(Textos("ListaTrabajosEqui", "COD_EQUI", w, calc::TBase::Local), std::vector<std::string>{"U-H2"});
  EXPECT_EQ(Textos("ListaTrabajosEqui", "EMPRESA", w, calc::TBase::Local), std::vector<std::string>{"TRANSPORTES"});
  EXPECT_EQ(Textos("ListaTrabajosEqui", "MARCA_EQUI", w, calc::TBase::Local), std::vector<std::string>{"HIMOINSA"});
  EXPECT_EQ(Textos("ListaTrabajosEqui", "S_EQUIPO", w, calc::TBase::Local),
            std::vector<std::string>{"GRUPO ELECTRÓGENO"});
}

TEST_F(InformeHistoHorasEquiTest, ElInformeDelHistoricoSumaLasHorasYSinDatosAvisa) {
  common::TRespuestasSimuladas respuestas;
  // All the works are from 2024, so a start in 2025 leaves nothing to print.
  EXPECT_FALSE(GenerarInformeHistoHorasEqui(ctx(), {true, 201, QDate(2025, 1, 1), {}}).has_value());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos de trabajos de equipos para listar"));

  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the report";
  // January holds two of H1's works, 10 + 15.25 = 25.25 hours. The 480,00 printed beside the
  // machine is its own reading, not a sum of works.
  const auto informe = GenerarInformeHistoHorasEqui(ctx(), {true, 201, QDate(2024, 1, 1), QDate(2024, 1, 31)});
  ASSERT_TRUE(informe.has_value());
  const QString ruta = QDir(QString::fromStdString(carpeta_)).filePath("histo_horas.pdf");
  QString error;
  ASSERT_TRUE(informe->ExportPdf(ruta, &error)) << error.toStdString();
  const QString texto = report_test::PdfText(ruta).simplified();
  for (const char* esperado : {"Trabajos de Equipos (Histórico)", "Matrícula: H1", "Código: U-H1",
                               "Horas totales: 480,00", "05/01/2024", "15,25", "Total Horas Trabajo: 25,25", "Zanja"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
  // Neither the March work nor the other machine may slip into the report.
  EXPECT_FALSE(texto.contains("01/03/2024"));
  EXPECT_FALSE(texto.contains("H2"));

  // No archived machine at all: nothing is staged and the message is shown.
  calc::TConsulta vaciar(ctx(), calc::TBase::Principal, {"Delete from HistoEquipos"});
  // Only the machines are deleted; their works stay in the history, and without a machine they
  // must not be staged.
  vaciar.Ejecutar();
  EXPECT_FALSE(GenerarInformeHistoHorasEqui(ctx(), {false, 0, {}, {}}).has_value());
  // The previous report had left two rows here, so they must be cleared even when nothing replaces
  // them.
  EXPECT_EQ(Contar("ListaTrabajosEqui", {}, calc::TBase::Local), 0);
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[1].texto, QStringLiteral("No hay datos de trabajos de equipos para listar"));
}

}  // namespace
}  // namespace equipos::testing
