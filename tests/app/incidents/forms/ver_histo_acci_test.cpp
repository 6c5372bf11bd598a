// The read-only view of the accidents in history, offscreen: opened from
// the history screen on its current record, its own vehicle's data, its
// three kinds of lines, a picture whose file is gone shown as none, and
// the navigator over the screen's records.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/incidents/forms/form_histo_incidencias.h"
#include "app/incidents/forms/form_ver_histo_acci.h"
#include "app/incidents/historico_incidencias.h"
#include "common/form_base.h"
#include "platform/ini_file.h"
#include "tests/app/incidents/incidencias_fixture.h"

namespace incidencias::testing {
namespace {

// Follows accidents from the live tables into history and through the screens that show them
// there. Records are moved with PasarAccidentesHistorico, or inserted directly into the history
// tables, before the screen is built and refreshed. The first test opens the read-only view from
// the screen's current row and inspects it inside the modal handler. The others work on the
// archived vehicles' grid, whose current vehicle decides which accidents are listed, and whose
// filter and order are kept in the configuration file.
class VerHistoAcciTest : public IncidenciasTest {};

TEST_F(VerHistoAcciTest, HistoryScreenShowsTheRecordWithItsLinesAndSteps) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });
  // Ejemplo supplies an accident with one line of each kind, which is what the three counts of 1
  // at the end rely on.
  const int a = Ejemplo();
  const QString golpe = Fichero("puesto1/Imagenes/golpe.jpg");
  Cambiar("Accidentes", a, {{"FACTURA", "F-77"}, {"IMAGEN1", golpe.toStdString()},
                            {"IMAGEN2", (QString::fromStdString(carpeta_) + "/no_esta.jpg").toStdString()}});
  // A second accident with no lines and a later invoice number, so that stepping to it visibly
  // changes both the field and the line grids.
  Insertar("Accidentes", {{"MATRICULA", v_}, {"FECHA", calc::DiaMotor(QDate(2025, 4, 1))},
                                        {"FACTURA", "F-78"}});
  TCriteriosHisto todos;
  todos.Seleccion = 0;
  ASSERT_EQ(PasarAccidentesHistorico(ctx(), v_, todos).Registros, 2);
  TFormHistoIncidencias historico(ctx(), TConjuntoIncidencias::Accidentes);
  historico.Refrescar();
  ASSERT_EQ(historico.Grid()->rowCount(), 2);
  EXPECT_TRUE(historico.findChild<QToolButton*>("AccionVisualizarDatos")->isEnabled());
  // The view opens on the screen's current record, so row 0 is chosen to start at F-77.
  historico.Grid()->setCurrentCell(0, 0);
  QStringList facturas, nav;
  // Starting at -1 makes the final checks fail if the handler never runs, as neither 0 nor 1 is
  // there by default.
  int manos = -1, materiales = -1, externos = -1;
  QString descontar, imagen2_vacia;
  // The handler receives the view while it is open. What it gathers is kept in outer variables and
  // compared after VisualizarDatos returns.
  common::TModalesSimulados modales([&](common::tFormBase& f) {
    auto& vista = static_cast<TFormVerDatosHistoAcci&>(f);
    EXPECT_EQ(vista.windowTitle(), "Histórico de Accidentes");
    EXPECT_EQ(vista.Paginas()->count(), 5);
    EXPECT_EQ(vista.Paginas()->tabText(4), "Trabajos Extermos");
    facturas << vista.findChild<QLineEdit*>("EditFACTURA")->text();
    EXPECT_TRUE(vista.findChild<QLineEdit*>("EditFACTURA")->isReadOnly());
    manos = vista.findChild<QTableWidget*>("GridHistoHorRepAcci")->rowCount();
    materiales = vista.findChild<QTableWidget*>("GridHistoRepuAcci")->rowCount();
    externos = vista.findChild<QTableWidget*>("GridHistoRepExtAcci")->rowCount();
    auto* repu = vista.findChild<QTableWidget*>("GridHistoRepuAcci");
    // The row check avoids reading a null item from an empty grid. The last column is the one
    // expected to read "SI".
    if (repu->rowCount() > 0) descontar = repu->item(0, repu->columnCount() - 1)->text();
    EXPECT_EQ(ImagenVistaHisto(vista.Datos().imagenes[0]), golpe);
    // The record still holds the path of no_esta.jpg, but no such file was created: the path to
    // show comes back empty and the label has no pixmap.
    EXPECT_TRUE(ImagenVistaHisto(vista.Datos().imagenes[1]).isEmpty());
    EXPECT_TRUE(vista.findChild<QLabel*>("Imagen2")->pixmap().isNull());
    EXPECT_FALSE(vista.findChild<QToolButton*>("BtnNavegador1")->isEnabled());
    // With two records, this step goes from the first to the last. BtnNavegador1 was off at the
    // start of the list, and BtnNavegador4 must be off at its end.
    vista.Mover(2);
    facturas << vista.findChild<QLineEdit*>("EditFACTURA")->text();
    // The second accident has no labour lines, so the grid must be emptied instead of keeping the
    // row of the first.
    EXPECT_EQ(vista.findChild<QTableWidget*>("GridHistoHorRepAcci")->rowCount(), 0);
    EXPECT_FALSE(vista.findChild<QToolButton*>("BtnNavegador4")->isEnabled());
    vista.Paginas()->setCurrentIndex(2);
    // isHidden looks at the widget's own state, so the check does not depend on its parents being
    // on screen.
    EXPECT_TRUE(vista.findChild<QWidget*>("DBNavigator4")->isHidden());
    return int(QDialog::Rejected);
  });
  historico.VisualizarDatos();
  ASSERT_EQ(modales.Mostrados(), QStringList{"FormVerDatosHistoAcci"});
  EXPECT_EQ(facturas, (QStringList{"F-77", "F-78"}));
  EXPECT_EQ(manos, 1);
  EXPECT_EQ(materiales, 1);
  EXPECT_EQ(externos, 1);
  EXPECT_EQ(descontar, "SI");
}

TEST_F(VerHistoAcciTest, ArchivedVehiclesFollowTheHistoryFilterAndLeaveWithTheirRecords) {
  common::TRespuestasSimuladas respuestas([](const common::TDialogoMostrado&) { return 0; });  // Sí
  const int w = Vehiculo("5678-FGH", 1000);
  // The company is set on the live vehicle before the move, and the history filter below then
  // finds it on the archived one.
  Cambiar("Matriculas", w, {{"EMPRESA", 4}});
  Ejemplo();
  Insertar("Accidentes", {{"MATRICULA", w}, {"FECHA", calc::DiaMotor(QDate(2025, 4, 1))}});
  TCriteriosHisto todos;
  todos.Seleccion = 1;
  // Vehicle 0 with Seleccion 1 moves the accidents of both vehicles: Ejemplo's, which belongs to
  // v_, and the one inserted for w.
  ASSERT_EQ(PasarAccidentesHistorico(ctx(), 0, todos).Registros, 2);
  // The main window's vehicle-history filter: only the company 4 vehicle.
  ASSERT_TRUE(QDir().mkpath(estado().RutaDatosLocales()));
  // Written before the screen is built, so its first load already applies the filter: one of the
  // two archived vehicles is listed.
  platform::TIniFile(estado().RutaConfigIni()).WriteInteger("HistoMatriculas", "CodEmpresa", 4);
  TFormHistoIncidencias historico(ctx(), TConjuntoIncidencias::Accidentes);
  historico.Refrescar();
  ASSERT_EQ(historico.Vehiculos()->rowCount(), 1);
  EXPECT_EQ(historico.Vehiculos()->item(0, 0)->text(), "5678-FGH");
  // Company 0 means no filter. The screen does not notice the file by itself here:
  // FiltroVehiculosCambiado makes it read the value again, and then both vehicles appear.
  platform::TIniFile(estado().RutaConfigIni()).WriteInteger("HistoMatriculas", "CodEmpresa", 0);
  historico.FiltroVehiculosCambiado();
  ASSERT_EQ(historico.Vehiculos()->rowCount(), 2);
  EXPECT_EQ(historico.Pagina().Vehiculo(), w);  // the current one stays
  // "Eliminar" of the vehicles' menu: the vehicle and all its history go.
  QAction* eliminar = historico.Vehiculos()->findChild<QAction*>("AccionEliminarMatri");
  ASSERT_NE(eliminar, nullptr);
  // The confirmation is answered with 0, "Sí", by the responder above. The accident of v_ must
  // survive, and v_ becomes the current vehicle because it is the one left.
  eliminar->trigger();
  EXPECT_EQ(Contar("HistoMatriculas", Donde("Cod_Matri", w)), 0);
  EXPECT_EQ(Contar("HistoAccidentes", Donde("Matricula", w)), 0);
  EXPECT_EQ(Contar("HistoAccidentes", Donde("Matricula", v_)), 1);
  ASSERT_EQ(historico.Vehiculos()->rowCount(), 1);
  EXPECT_EQ(historico.Pagina().Vehiculo(), v_);
  // The records' menu offers the column chooser.
  EXPECT_NE(historico.Grid()->findChild<QAction*>("AccionOcultarColumnas"), nullptr);
}

// The archived vehicles' grid: four columns, a title click orders them
// (the title of the order chosen in normal weight, the others bold), the
// navigator moves the current vehicle with its records, and the vehicles'
// menu ends with their own column chooser.
TEST_F(VerHistoAcciTest, ArchivedVehiclesGridSortsNavigatesAndChoosesColumns) {
  common::TRespuestasSimuladas respuestas;
  ASSERT_TRUE(QDir().mkpath(estado().RutaDatosLocales()));
  // The two vehicles are set up in opposite orders: by plate 1111-AAA comes first, by unit code U1
  // of 2222-BBB does. Sorting by code therefore has to swap the rows.
  Insertar("HistoMatriculas", {{"COD_MATRI", 701}, {"MATRICULA", "1111-AAA"}, {"COD_UNIDAD", "U2"},
                               {"S_TIPOVEHI", "FURGON"}, {"S_EMPRESA", "SUR"}});
  Insertar("HistoMatriculas", {{"COD_MATRI", 702}, {"MATRICULA", "2222-BBB"}, {"COD_UNIDAD", "U1"},
                               {"S_TIPOVEHI", "CAMION"}, {"S_EMPRESA", "NORTE"}});
  // Just vehicle 702 has an accident, so the number of records listed tells which vehicle is
  // current: 0 for 701 and 1 for 702.
  Insertar("HistoAccidentes", {{"MATRICULA", 702}, {"COD_ACCIDENTE", 90}, {"FECHA", calc::DiaMotor(QDate(2025, 2, 3))}});
  TFormHistoIncidencias historico(ctx(), TConjuntoIncidencias::Accidentes);
  historico.Refrescar();
  QTableWidget* g = historico.Vehiculos();
  ASSERT_EQ(g->columnCount(), 4);
  EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "Tipo Vehículo");
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->item(0, 0)->text(), "1111-AAA");
  EXPECT_EQ(g->item(1, 3)->text(), "NORTE");
  EXPECT_EQ(historico.findChild<QLabel*>("PnlNumRegMatri")->text(), "2");
  EXPECT_EQ(historico.Grid()->rowCount(), 0);
  // "Código": U1 first; the current vehicle (1111-AAA) stays current.
  g->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(g->item(0, 0)->text(), "2222-BBB");
  // The current vehicle is followed by its identity, not its row: 1111-AAA moves from row 0 to row
  // 1 and the selection goes with it.
  EXPECT_EQ(g->currentRow(), 1);
  EXPECT_FALSE(g->horizontalHeaderItem(1)->font().bold());
  EXPECT_TRUE(g->horizontalHeaderItem(0)->font().bold());
  // The order is stored under a name, not a column number, which is how a later opening can
  // restore it.
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("HistoMatri", "IndiceMatri", {}),
            "Orden_CodUnidad");
  // The navigator's "Primer Registro": 2222-BBB with its accident.
  QWidget* navegador = historico.findChild<QWidget*>("DBNavigator1");
  ASSERT_NE(navegador, nullptr);
  QToolButton* primero = nullptr;
  for (QToolButton* b : navegador->findChildren<QToolButton*>()) {
    // The navigator's buttons are told apart by their hint, so changing that text would leave the
    // pointer null and stop the test at the assertion below.
    if (b->toolTip() == "Primer Registro") primero = b;
  }
  ASSERT_NE(primero, nullptr);
  // Enabled because the sort left the current vehicle in the second row, so there is a first one
  // to go to.
  ASSERT_TRUE(primero->isEnabled());
  primero->click();
  EXPECT_EQ(historico.Pagina().Vehiculo(), 702);
  EXPECT_EQ(historico.Grid()->rowCount(), 1);
  // The vehicles' menu ends with their column chooser.
  const QList<QAction*> menu = g->actions();
  ASSERT_FALSE(menu.isEmpty());
  EXPECT_EQ(menu.back()->objectName(), "AccionOcultarColumnasHistoMatri");
  EXPECT_EQ(menu.back()->text(), "Ocultar / Visualizar Columnas");
  EXPECT_EQ(menu.front()->objectName(), "AccionEliminarMatri");
}

}  // namespace
}  // namespace incidencias::testing
