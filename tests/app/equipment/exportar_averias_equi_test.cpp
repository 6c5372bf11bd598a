// The equipment breakdowns' export: fourteen columns, live and archived
// breakdowns by plate and entry date with the archived totals made up; an
// empty selection writes no file; the save dialog cancelled writes none.
#include <QFileInfo>

#include "app/equipment/exportar_averias_equi.h"
#include "common/mensajes.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/app/equipment/averias_equi_fixture.h"

namespace equipos::testing {
namespace {

namespace ssae = platform::spreadsheet;

class ExportarAveriasEquiTest : public AveriasEquiTest {};

TEST_F(ExportarAveriasEquiTest, ConHistoricoLaArchivadaYLaVivaPorFechaDeEntrada) {
  TCriteriosAveriasEqui mover;
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), mover), 1);
  TCriteriosAveriasEqui c;
  c.Alcance = TAlcanceAveriasEqui::Equipo;
  c.Equipo = e1_;
  c.Estado = 2;
  const QString elegido = QString::fromStdString(carpeta_ + "/averias");
  QString ruta;
  ASSERT_EQ(ExportarAveriasEquiExcel(ctx(), c, true, [&] { return elegido; }, nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  const ssae::TWorkbook libro = ssae::ReadWorkbook(ruta);
  const ssae::TSheet& hoja = libro.ActiveSheet();
  EXPECT_EQ(hoja.Name(), QStringLiteral("averias.xlsx"));  // the file's name, extension included
  const QStringList titulos = {"ESTADO",     "MATRICULA", "PEDIDO",    "FECHA INICIO", "TALLER",
                               "FECHA FIN",  "KILOMETROS", "HORAS",    "DIAS TALLER",  "FACTURA",
                               "TOTAL MOB",  "TOTAL MAT", "TOTAL REP EXT", "TOTAL REP"};
  ASSERT_EQ(hoja.ColumnCount(), 14);
  for (int col = 1; col <= 14; ++col) EXPECT_EQ(hoja.Cell(1, col).TextValue(), titulos[col - 1]);
  ASSERT_EQ(hoja.RowCount(), 3);
  // B1 from the history.
  EXPECT_EQ(hoja.Cell(2, 1).TextValue(), "R");
  EXPECT_EQ(hoja.Cell(2, 2).TextValue(), "E-0001");
  EXPECT_EQ(hoja.Cell(2, 4).ToDate(), QDate(2025, 3, 3));
  EXPECT_EQ(hoja.Cell(2, 5).TextValue(), "TALLER NORTE");
  EXPECT_NEAR(hoja.Cell(2, 13).NumberValue(), 145.2, 1e-9);
  EXPECT_NEAR(hoja.Cell(2, 14).NumberValue(), 278.3, 1e-9);
  // Numbers go as numbers; the kilometres, which a machine has none of, empty.
  EXPECT_TRUE(hoja.Cell(2, 7).IsEmpty());
  EXPECT_EQ(hoja.Cell(2, 11).Kind(), ssae::TCellKind::Number);
  // B2, live and open.
  EXPECT_EQ(hoja.Cell(3, 1).TextValue(), "T");
  EXPECT_EQ(hoja.Cell(3, 4).ToDate(), QDate(2025, 6, 2));
  EXPECT_TRUE(hoja.Cell(3, 6).TextValue().isEmpty());

  // Without the history only B2; "Reparadas" nothing live.
  EXPECT_EQ(ReunirAveriasEquiExcel(ctx(), c, false).size(), 1u);
  c.Estado = 1;
  EXPECT_EQ(ReunirAveriasEquiExcel(ctx(), c, false).size(), 0u);
  // A group criterion over the archived group rows of the machine.
  c.Estado = -1;
  c.Grupo = frenos_;
  EXPECT_EQ(ReunirAveriasEquiExcel(ctx(), c, true).size(), 1u);
  c.Grupo = motor_;
  EXPECT_EQ(ReunirAveriasEquiExcel(ctx(), c, true).size(), 1u);
  // Every machine: one whose breakdowns are of another group adds no row.
  const int e2 = Maquina("E-0002", "0", 10);
  GrupoAveria(AveriaEqui(e2, QDate(2025, 5, 5), QDate(), 0, "", 0), e2, frenos_, "FRENOS");
  c.Alcance = TAlcanceAveriasEqui::Todos;
  EXPECT_EQ(ReunirAveriasEquiExcel(ctx(), c, true).size(), 1u);
  c.Grupo = frenos_;
  EXPECT_EQ(ReunirAveriasEquiExcel(ctx(), c, true).size(), 2u);
}

TEST_F(ExportarAveriasEquiTest, SinDatosOSinArchivoNoQuedaFichero) {
  common::TRespuestasSimuladas respuestas;
  TCriteriosAveriasEqui c;
  c.Desde = QDate(2030, 1, 1);
  const QString elegido = QString::fromStdString(carpeta_ + "/nada.xlsx");
  EXPECT_EQ(ExportarAveriasEquiExcel(ctx(), c, true, [&] { return elegido; }), kit::TResultadoExcel::SinDatos);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, QStringLiteral("No hay datos para generar el archivo Excel"));
  EXPECT_FALSE(QFileInfo::exists(elegido));
  c.Desde = {};
  EXPECT_EQ(ExportarAveriasEquiExcel(ctx(), c, false, [] { return QString(); }), kit::TResultadoExcel::SinArchivo);
  EXPECT_EQ(respuestas.Mostrados().size(), 1u);
}

TEST_F(ExportarAveriasEquiTest, ElHistoricoExportaSoloLasArchivadasEnOnceColumnas) {
  ASSERT_EQ(PasarAveriasEquiAHistorico(ctx(), {}), 1);
  TCriteriosAveriasEqui c;
  c.Alcance = TAlcanceAveriasEqui::Todos;
  const QString elegido = QString::fromStdString(carpeta_ + "/historico.xlsx");
  QString ruta;
  ASSERT_EQ(ExportarHistoAverEquiExcel(ctx(), c, [&] { return elegido; }, nullptr, &ruta),
            kit::TResultadoExcel::Escrito);
  const ssae::TWorkbook libro = ssae::ReadWorkbook(ruta);
  const ssae::TSheet& hoja = libro.ActiveSheet();
  ASSERT_EQ(hoja.ColumnCount(), 11);
  EXPECT_EQ(hoja.Cell(1, 1).TextValue(), "MATRICULA");
  EXPECT_EQ(hoja.Cell(1, 11).TextValue(), "TALLER");
  ASSERT_EQ(hoja.RowCount(), 2);
  EXPECT_EQ(hoja.Cell(2, 1).TextValue(), "E-0001");
  EXPECT_EQ(hoja.Cell(2, 3).ToDate(), QDate(2025, 3, 3));
  EXPECT_NEAR(hoja.Cell(2, 8).NumberValue(), 145.2, 1e-9);
  EXPECT_NEAR(hoja.Cell(2, 9).NumberValue(), 278.3, 1e-9);
  EXPECT_EQ(hoja.Cell(2, 11).TextValue(), "TALLER NORTE");
  // The selected archived machine; a group it has no rows of.
  c.Alcance = TAlcanceAveriasEqui::Equipo;
  c.Equipo = e1_;
  EXPECT_EQ(ReunirHistoAverEquiExcel(ctx(), c).size(), 1u);
  c.Grupo = frenos_;
  EXPECT_TRUE(ReunirHistoAverEquiExcel(ctx(), c).empty());
}

}  // namespace
}  // namespace equipos::testing
