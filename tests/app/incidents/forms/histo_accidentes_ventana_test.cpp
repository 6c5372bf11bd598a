// The accident history window, offscreen: the accidents listed with the
// accidents page's columns, the lower panel on the current history
// accident (texts, its lines from the history tables, amounts, total),
// the pages restored and saved, a title click sorting the list, and the
// scanned documents' buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include <QHeaderView>
#include <QPoint>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/incidents/forms/form_histo_acci_datos.h"
#include "app/incidents/forms/form_histo_incidencias.h"
#include "app/incidents/historico_incidencias.h"
#include "platform/ini_file.h"
#include "tests/app/incidents/incidencias_fixture.h"

namespace incidencias::testing {
namespace {

class HistoAccidentesVentanaTest : public IncidenciasTest {};

TEST_F(HistoAccidentesVentanaTest, TheLowerPanelFollowsTheCurrentHistoryAccident) {
  common::TRespuestasSimuladas respuestas;
  const int a = Ejemplo();
  Insertar("Accidentes", {{"MATRICULA", v_}, {"FECHA", calc::DiaMotor(QDate(2025, 1, 10))}, {"FACTURA", "F-0"},
                          {"DESCRIPCION", "ROCE"}, {"TOTAL", 10.0}});
  TCriteriosHisto c;
  c.Seleccion = 0;
  ASSERT_EQ(PasarAccidentesHistorico(ctx(), v_, c).Registros, 2);
  platform::TIniFile(estado().RutaConfigIni()).WriteString("HistoAcciVehi", "PagVehiPropio", "4");
  TFormHistoIncidencias historico(ctx(), TConjuntoIncidencias::Accidentes);
  historico.show();
  EXPECT_GE(historico.minimumWidth(), 903);
  QTableWidget* grid = historico.Grid();
  ASSERT_EQ(grid->columnCount(), 14);
  EXPECT_EQ(grid->horizontalHeaderItem(13)->text(), "Total");
  ASSERT_EQ(grid->rowCount(), 2);
  TPanelHistoAcci* panel = historico.PanelDatos();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Datos()->tabText(1), "Vehículo Contrario");
  ASSERT_EQ(panel->Propio()->count(), 8);
  EXPECT_EQ(panel->Propio()->currentIndex(), 4);  // "Mano de Obra", as saved
  EXPECT_EQ(panel->Propio()->tabText(6), "Taller Externo");
  const auto lineas = [&](const char* rejilla) { return historico.findChild<QTableWidget*>(rejilla)->rowCount(); };
  // A title click sorts by date: the example (1/3/2025) comes second.
  historico.Grid()->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("HistoAcciVehi", "OrdenIndice", ""),
            "Orden_Fecha");
  EXPECT_EQ(grid->item(0, 5)->text(), "F-0");
  grid->setCurrentCell(0, 0);
  EXPECT_EQ(historico.findChild<QLabel*>("MemoDescripcion")->text(), "ROCE");
  EXPECT_EQ(lineas("GridHorasRepAcciVehi"), 0);
  grid->setCurrentCell(1, 0);
  EXPECT_EQ(historico.PaginaAccidentes()->FilaActual()->CodAccidente, a);
  EXPECT_EQ(lineas("GridHorasRepAcciVehi"), 1);
  // The other line sheets show theirs when shown.
  panel->Propio()->setCurrentIndex(5);
  EXPECT_EQ(lineas("GridMatRepAcciVehi"), 1);
  panel->Propio()->setCurrentIndex(6);
  EXPECT_EQ(lineas("GridTaExtAcciVehi"), 1);
  QStringList titulos;
  const QTableWidget* externos = historico.findChild<QTableWidget*>("GridTaExtAcciVehi");
  for (int i = 0; i < externos->columnCount(); ++i) titulos << externos->horizontalHeaderItem(i)->text();
  EXPECT_TRUE(titulos.contains("% Descto.M.O.") && titulos.contains("Base Imponible M.O.")) << titulos.join('|').toStdString();
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("HistoAcciVehi", "PagVehiPropio", ""), "6");
  EXPECT_EQ(historico.findChild<QLabel*>("LblTotalMob")->text(), "54,45");
  EXPECT_TRUE(historico.findChild<QLabel*>("LblImporteTotal")->text().startsWith("Total: "));
  // Neither accident names a scanned document.
  EXPECT_FALSE(historico.findChild<QToolButton*>("AccionDocEscaneadoA")->isEnabled());
  EXPECT_EQ(historico.findChild<QToolButton*>("AccionDocEscaneadoR")->toolTip(), "Buscar documento escaneado");
  // A change of page is saved.
  panel->Datos()->setCurrentIndex(1);
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("HistoAcciVehi", "PagDatosActiva", ""), "1");
  EXPECT_TRUE(respuestas.Mostrados().empty());
}

// The deletions are one "Eliminar" button dropping down its three entries,
// each enabled as the rows allow; the filter button reads "Filtrar" (the
// fines' history keeps "Filtro").
TEST_F(HistoAccidentesVentanaTest, OneDeleteButtonDropsDownTheThreeDeletions) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();
  TCriteriosHisto c;
  c.Seleccion = 0;
  ASSERT_EQ(PasarAccidentesHistorico(ctx(), v_, c).Registros, 1);
  TFormHistoIncidencias historico(ctx(), TConjuntoIncidencias::Accidentes);
  historico.show();
  auto* eliminar = historico.findChild<QToolButton*>("BtnEliminar");
  ASSERT_NE(eliminar, nullptr);
  EXPECT_EQ(eliminar->text(), "Eliminar");
  EXPECT_EQ(eliminar->toolTip(), "Eliminar registros");
  ASSERT_NE(eliminar->menu(), nullptr);
  EXPECT_EQ(eliminar->menu()->objectName(), "PmEliminar");
  QStringList entradas;
  for (QAction* a : eliminar->menu()->actions()) entradas << a->text();
  EXPECT_EQ(entradas, (QStringList{"Registro Seleccionado", "Registros de Matrícula Seleccionada",
                                   "Todos los Registros"}));
  for (const char* suelto : {"AccionEliminarUno", "AccionEliminarMatriSele", "AccionEliminarTodos"})
    EXPECT_EQ(historico.findChild<QToolButton*>(suelto), nullptr) << suelto;
  EXPECT_EQ(historico.findChild<QToolButton*>("AccionFiltroHisto")->text(), "Filtrar");
  EXPECT_TRUE(eliminar->isEnabled());
  // "Registro Seleccionado" asks and deletes; with no row left its entries
  // but "Todos los Registros" (archived vehicles remain) go grey.
  respuestas.EnCola({0});
  eliminar->menu()->actions()[0]->trigger();
  EXPECT_EQ(Contar("HistoAccidentes"), 0);
  EXPECT_EQ(historico.Grid()->rowCount(), 0);
  EXPECT_FALSE(eliminar->menu()->actions()[0]->isEnabled());
  EXPECT_FALSE(eliminar->menu()->actions()[1]->isEnabled());
  EXPECT_TRUE(eliminar->menu()->actions()[2]->isEnabled());
  EXPECT_TRUE(eliminar->isEnabled());
  TFormHistoIncidencias multas(ctx(), TConjuntoIncidencias::Multas);
  EXPECT_EQ(multas.findChild<QToolButton*>("AccionFiltroHisto")->text(), "Filtro");
  EXPECT_NE(multas.findChild<QToolButton*>("BtnEliminar")->menu(), nullptr);
}

// The records' count stands beside the navigator that walks them: the
// accidents' navigator before it, the fines' after it; the navigator moves
// the current accident.
TEST_F(HistoAccidentesVentanaTest, TheCountStandsBesideItsNavigator) {
  common::TRespuestasSimuladas respuestas;
  Ejemplo();
  Insertar("Accidentes", {{"MATRICULA", v_}, {"FECHA", calc::DiaMotor(QDate(2025, 1, 10))}, {"TOTAL", 10.0}});
  TCriteriosHisto c;
  c.Seleccion = 0;
  ASSERT_EQ(PasarAccidentesHistorico(ctx(), v_, c).Registros, 2);
  for (const auto conjunto : {TConjuntoIncidencias::Accidentes, TConjuntoIncidencias::Multas}) {
    const bool acci = conjunto == TConjuntoIncidencias::Accidentes;
    SCOPED_TRACE(acci ? "accidentes" : "multas");
    TFormHistoIncidencias historico(ctx(), conjunto);
    historico.show();
    const QLabel* cuenta = historico.findChild<QLabel*>("PnlNumReg");
    const QWidget* navegador = historico.findChild<QWidget*>(acci ? "DBNavigator" : "DBNavigator2");
    const QWidget* eliminar = historico.findChild<QToolButton*>("BtnEliminar");
    ASSERT_TRUE(cuenta && navegador && eliminar);
    EXPECT_TRUE(navegador->isVisible());
    const auto x = [&](const QWidget* w) { return w->mapTo(&historico, QPoint(0, 0)).x(); };
    if (acci) {
      EXPECT_LT(x(navegador), x(cuenta));
    } else {
      EXPECT_LT(x(cuenta), x(navegador));
    }
    EXPECT_LT(std::max(x(cuenta), x(navegador)), x(eliminar));
    if (!acci) continue;
    EXPECT_EQ(cuenta->text(), "2");
    const auto botones = navegador->findChildren<QToolButton*>();
    ASSERT_EQ(botones.size(), 4);
    botones[0]->click();
    EXPECT_EQ(historico.Grid()->currentRow(), 0);
    botones[3]->click();
    EXPECT_EQ(historico.Grid()->currentRow(), 1);
  }
}

}  // namespace
}  // namespace incidencias::testing
