// The warehouse page's lists offscreen: the entries and issues screens
// (filter kept in Config.ini, order by title, count and total, rights),
// and the stock screen's filter, search and editor actions.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/warehouse/filtro_stock.h"
#include "app/warehouse/filtros_listas.h"
#include "app/warehouse/forms/abrir_almacen.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_devoluciones_rep.h"
#include "app/warehouse/forms/form_ed_entrada_rep.h"
#include "app/warehouse/forms/form_ed_stock_repu.h"
#include "app/warehouse/forms/form_entrada_rep.h"
#include "app/warehouse/forms/form_regularizacion_rep.h"
#include "app/warehouse/forms/form_salida_rep.h"
#include "app/warehouse/forms/form_stock_repu.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/warehouse/almacen_fixture.h"
#include "tests/app/warehouse/forms/filas_leidas.h"
#include "tests/platform/report_test_support.h"

namespace warehouse::testing {
namespace {

using PantallasAlmacenTest = AlmacenTest;

// Drives the warehouse screens without a user: a test stores rows, builds a screen, refreshes it
// and reads its labels, grid and buttons. A TModalesSimulados lambda plays the user in each window
// the screen opens and returns that window's result, while TRespuestasSimuladas records messages
// and supplies queued answers; both must exist before the action that needs them. Rights, the
// current screen number and the path of Config.ini come from the shared estado(), so a step often
// depends on what earlier steps of the same test left there.
void Elegir(QWidget& w, const char* nombre, int codigo) {
  auto* combo = w.findChild<QComboBox*>(nombre);
  ASSERT_NE(combo, nullptr) << nombre;
  const int i = combo->findData(codigo);
  // A failed ASSERT returns from this helper alone; the lambda or test that called it carries on.
  ASSERT_GE(i, 0) << nombre;
  combo->setCurrentIndex(i);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
  // is emitted by hand for the dialog to react.
  emit combo->activated(i);
}

// Follows one screen through its whole life, each step building on the last: empty, two entries
// added, filtered, sorted, and one entry deleted. Stock goes 10, 12, 11 along the way.
TEST_F(PantallasAlmacenTest, EntriesScreenAddsFiltersAndSorts) {
  TFormEntradaRep w(ctx());
  w.Refrescar();
  EXPECT_EQ(estado().PantallaActual, 78);
  EXPECT_EQ(w.NumRegistros()->text(), "0");
  EXPECT_EQ(w.Info()->text(), "Total: 0,00");
  EXPECT_FALSE(w.Boton("BtnEliminarFiltro")->isEnabled());
  // Starts with no rights at all; each one is granted just before the step that needs it, so the
  // refusal can be seen first.
  estado().Derechos = {};
  {
    common::TRespuestasSimuladas respuestas;
    w.Boton("BtnAnadir")->click();  // no right
    // With the modify right the edit passes the rights check and meets the empty table instead,
    // which gives the second message.
    estado().Derechos.fModificar = true;
    w.Boton("BtnEditar")->click();
    ASSERT_EQ(respuestas.Mostrados().size(), 2u);
    EXPECT_TRUE(respuestas.Mostrados()[0].texto.startsWith("Operación no permitida"));
    EXPECT_EQ(respuestas.Mostrados()[1].texto, "La base de datos de Entrada de Stock está vacía.");
  }
  estado().Derechos.fCrear = true;
  const int a = Articulo("FILTRO", 10.0, 4.0);
  for (const char* albaran : {"A1", "B2"}) {
    // The lambda answers the entry editor that Anadir opens. It is built anew in each pass, so it
    // types that pass's delivery note.
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& ed = static_cast<TFormEdEntradaRep&>(ventana);
      ed.Editor().ElegirArticulo(a);
      ed.findChild<QLineEdit*>("EditAlbaran")->setText(albaran);
      ed.findChild<QLineEdit*>("EditCantidad")->setText("1");
      ed.findChild<QLineEdit*>("EditPrecio")->setText("10");
      ed.BtnAceptar()->click();
      return ed.result();
    });
    w.Anadir();
  }
  EXPECT_EQ(w.NumRegistros()->text(), "2");
  // Each entry is 1 at 10: 10 % discount leaves 9 and 21 % tax makes it 10.89, so two come to
  // 21.78.
  EXPECT_EQ(w.Info()->text(), "Total: 21,78");
  // The 10 in stock plus one unit from each entry.
  EXPECT_EQ(Stock(a).cantidad, M("12"));

  // Filter by delivery note through the dialog: saved and applied.
  {
    common::TModalesSimulados modales([](common::tFormBase& ventana) {
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      EXPECT_EQ(d.windowTitle(), "Criterio de Filtrado");
      EXPECT_FALSE(d.findChild<QComboBox*>("CbFamilia")->isEnabled());
      d.findChild<QLineEdit*>("EditAlbaran")->setText("B2");
      // The clear button reacts to the text itself, before Aceptar is pressed.
      EXPECT_TRUE(d.findChild<QToolButton*>("BtnEliminaFiltroAlbaran")->isEnabled());
      d.BtnAceptar()->click();
      return d.result();
    });
    w.Filtrar();
  }
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  EXPECT_EQ(w.Info()->text(), "Total: 10,89");
  EXPECT_TRUE(w.Boton("BtnEliminarFiltro")->isEnabled());
  // Read from Config.ini and not from the screen, which shows that the filter was saved as well as
  // applied.
  EXPECT_EQ(LeerFiltroEntradas(estado().RutaConfigIni()).albaran, "B2");
  // A second show reads the saved filter back.
  TFormEntradaRep otra(ctx());
  otra.Refrescar();
  EXPECT_EQ(otra.NumRegistros()->text(), "1");
  w.EliminarFiltro();
  EXPECT_EQ(w.NumRegistros()->text(), "2");
  EXPECT_FALSE(w.Boton("BtnEliminarFiltro")->isEnabled());

  // The title "Albarán" orders by it and keeps the order; "Cantidad" keeps it.
  w.OrdenarPor(0);
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("EntradaRep", "IndiceEntraRep", {}), "Orden_Albaran");
  EXPECT_EQ(w.Grid()->item(0, 0)->text(), "A1");
  EXPECT_FALSE(w.Grid()->horizontalHeaderItem(0)->font().bold());
  // Bold does not follow the column just chosen: column 0 sets the order here, and column 1 has
  // the bold title.
  EXPECT_TRUE(w.Grid()->horizontalHeaderItem(1)->font().bold());
  w.OrdenarPor(5);
  EXPECT_EQ(w.Indice(), "Orden_Albaran");

  // Deleting the current entry through the editor takes its stock off.
  estado().Derechos.fEliminar = true;
  common::TRespuestasSimuladas si;
  // Queues answer 0, the one that lets a deletion go ahead, for the question asked on the way.
  si.EnCola({0});
  common::TModalesSimulados modales([](common::tFormBase& ventana) {
    auto& ed = static_cast<TFormEdEntradaRep&>(ventana);
    ed.BtnAceptar()->click();
    return ed.result();
  });
  w.Eliminar();
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  // The deleted entry had brought in one unit: 12 - 1 = 11.
  EXPECT_EQ(Stock(a).cantidad, M("11"));
}

// The screen's filter and the report dialog's selection are kept apart here: both are set to
// vehicle 1, but each through its own window, and the last part prints a selection passed in
// directly.
TEST_F(PantallasAlmacenTest, IssuesScreenFiltersByVehicleAndPrints) {
  const int v1 = Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}});
  const int v2 = Insertar("Matriculas", {{"MATRICULA", "2222-BBB"}});
  Insertar("SalidaRep", {{"MATRI_VEHI", v1}, {"S_MATRI_VEHI", "1111-AAA"}, {"ARTICULO", "FILTRO"}, {"TOTAL", 21.78},
                         {"FECHA", Dia(2026, 3, 1)}});
  Insertar("SalidaRep", {{"MATRI_VEHI", v1}, {"S_MATRI_VEHI", "1111-AAA"}, {"ARTICULO", "CORREA"}, {"TOTAL", 10.0},
                         {"FECHA", Dia(2026, 3, 2)}});
  Insertar("SalidaRep", {{"MATRI_VEHI", v2}, {"S_MATRI_VEHI", "2222-BBB"}, {"ARTICULO", "BUJIA"}, {"TOTAL", 5.0},
                         {"FECHA", Dia(2026, 3, 3)}});
  QString texto;
  int informes = 0;
  TFormSalidaRep w(ctx(), nullptr, [&](platform::report::Report& r) {
    // Counted before the check for pdftotext, so the number of reports can be tested even where
    // the tool is not installed.
    ++informes;
    if (!report_test::HavePdfToText()) return;
    const QString pdf = QDir(carpeta_.c_str()).filePath("salidas.pdf");
    ASSERT_TRUE(r.Prepare().ExportPdf(pdf, nullptr));
    texto = report_test::PdfPages(pdf).join('\n');
  });
  w.Refrescar();
  EXPECT_EQ(estado().PantallaActual, 73);
  EXPECT_EQ(w.NumRegistros()->text(), "3");
  // 21.78 + 10 + 5; filtering to the first vehicle later takes off the 5 and leaves 31.78.
  EXPECT_EQ(w.Info()->text(), "Total: 36,78");
  EXPECT_EQ(w.Boton("BtnAnadir"), nullptr);  // issues are never typed here
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      Elegir(d, "CbMatriculaVehi", v1);
      d.BtnAceptar()->click();
      return d.result();
    });
    w.Filtrar();
  }
  EXPECT_EQ(w.NumRegistros()->text(), "2");
  EXPECT_EQ(w.Info()->text(), "Total: 31,78");
  // The report dialog: its own selection (vehicle 1), no order chosen; it
  // stays open for another report.
  {
    common::TModalesSimulados modales([&](common::tFormBase& ventana) {
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      EXPECT_EQ(d.objectName(), "TFormFiltroListaSalidaRep");
      EXPECT_EQ(d.findChild<QComboBox*>("CbMatriculaVehi")->currentIndex(), 0);  // not the screen's filter
      Elegir(d, "CbMatriculaVehi", v1);
      EXPECT_FALSE(d.findChild<QComboBox*>("CbMatriculaEqui")->isEnabled());  // a vehicle or an equipment
      d.BtnAceptar()->click();
      // Aceptar prints but does not close this dialog, so its result is still not Accepted; the
      // lambda then returns Rejected to end it.
      EXPECT_NE(d.result(), QDialog::Accepted);
      return int(QDialog::Rejected);
    });
    w.Imprimir();
  }
  EXPECT_EQ(informes, 1);
  if (report_test::HavePdfToText()) {
    EXPECT_TRUE(texto.contains("Salida de Repuestos de Almacén - Filtrado por Matrícula de Vehículos"))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains("BUJIA"));
  }
  // A selection that leaves nothing: no report.
  TFiltroSalidas nada;
  // No issue has this vehicle code, so the selection is empty whatever the layout.
  nada.vehiculo = 999;
  // Created only now, so the single message expected below is the one from this print.
  common::TRespuestasSimuladas respuestas;
  w.ImprimirSeleccion(nada, TOrdenSalidas::Proveedores);
  // Still the one report from the dialog: an empty selection never reaches the callback.
  EXPECT_EQ(informes, 1);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
}

// An issues list longer than the screen: its count, total and every row
// are there, but only the rows painted (or asked for) are read, each
// written as the whole list wrote it. The newest row is current without
// reading the rows above it; the order a title chooses and the saved
// filter give the rows a scroll reaches.
TEST_F(PantallasAlmacenTest, ALongIssuesListReadsOnlyTheRowsItShows) {
  // The 300 issues alternate between two vehicles, 150 each. References rise from R-1000 while
  // articles fall from ART 1999, so ordering by article turns the order of insertion round and a
  // row read from the wrong place shows at once.
  constexpr int kSalidas = 300;
  const int v1 = Insertar("Matriculas", {{"MATRICULA", "1111-AAA"}});
  const int v2 = Insertar("Matriculas", {{"MATRICULA", "2222-BBB"}});
  std::vector<int> codigos;
  for (int i = 0; i < kSalidas; ++i) {
    const bool primero = i % 2 == 0;
    codigos.push_back(Insertar("SalidaRep", {{"MATRI_VEHI", primero ? v1 : v2},
                                             {"S_MATRI_VEHI", primero ? "1111-AAA" : "2222-BBB"},
                                             {"REFERENCIA", "R-" + std::to_string(1000 + i)},
                                             {"ARTICULO", "ART " + std::to_string(1999 - i)},
                                             {"CANTIDAD", 1.5},
                                             {"TOTAL", 2.0},
                                             {"FECHA", Dia(2026, 3, 1 + i % 28)}}));
  }
  TFormSalidaRep w(ctx());
  w.resize(900, 600);
  // The window must be shown for its grid to paint, and painting is what makes rows be read.
  w.show();
  w.Refrescar();
  QTableWidget* g = w.Grid();
  // repaint paints at once instead of waiting for the event loop, so the rows in view are read
  // before they are counted.
  g->viewport()->repaint();
  const auto leidas = [g] { return almacen_testing::FilasLeidas(*g); };
  EXPECT_EQ(w.NumRegistros()->text(), QString::number(kSalidas));
  // 300 issues of 2.00, a sum that covers the rows not yet read too.
  EXPECT_EQ(w.Info()->text(), "Total: 600,00");
  ASSERT_EQ(g->rowCount(), kSalidas);
  // The newest row is current and read, the first one is not.
  EXPECT_EQ(g->currentRow(), kSalidas - 1);
  EXPECT_EQ(w.CodigoActual(), codigos.back());
  ASSERT_NE(g->item(kSalidas - 1, 4), nullptr);
  // The last issue has i = 299: 299 % 28 = 19, so day 20, and being odd it belongs to the second
  // vehicle.
  EXPECT_EQ(g->item(kSalidas - 1, 0)->text(), "2026-03-20");  // as stored
  EXPECT_EQ(g->item(kSalidas - 1, 1)->text(), "2222-BBB");
  EXPECT_EQ(g->item(kSalidas - 1, 4)->text(), "R-1299");
  EXPECT_EQ(g->item(kSalidas - 1, 6)->text(), "1,50");
  // A cell without an item is a row that has not been read.
  EXPECT_EQ(g->item(0, 0), nullptr);
  EXPECT_GT(leidas(), 0);
  // A loose limit, well above what a window 600 pixels high shows and far below 300, so that fonts
  // and row heights do not matter.
  EXPECT_LT(leidas(), 60);

  // By article, first vehicle only: the count, the total and the rows
  // follow the order and the filter; the current row stays where it is.
  TFiltroSalidas f;
  f.vehiculo = v1;
  GuardarFiltroSalidas(estado().RutaConfigIni(), f);
  w.Refrescar();
  w.OrdenarPor(5);
  // The current row stays where it was after sorting, so the grid is scrolled up by hand to have
  // the first rows painted and read.
  g->scrollToTop();
  g->viewport()->repaint();
  EXPECT_EQ(w.NumRegistros()->text(), QString::number(kSalidas / 2));
  EXPECT_EQ(w.Info()->text(), "Total: 300,00");
  ASSERT_EQ(g->rowCount(), kSalidas / 2);
  ASSERT_NE(g->item(0, 5), nullptr);
  // Vehicle 1 has the even values of i; the highest, 298, gives 1999 - 298 = 1701, the lowest
  // article number.
  EXPECT_EQ(g->item(0, 5)->text(), "ART 1701");  // the last issue of vehicle 1
  g->setCurrentCell(kSalidas / 2 - 1, 0);
  // The last row by article is ART 1999, the issue stored first.
  EXPECT_EQ(w.CodigoActual(), codigos.front());
  EXPECT_LT(leidas(), 60);
}

// Checks through the page's buttons that choosing a sub-page again shows the one already built.
// Each choice is followed by its screen number in PantallaActual.
TEST_F(PantallasAlmacenTest, WarehousePageBuildsTheEntriesAndIssuesScreensOnce) {
  QWidget hoja;
  QPointer<TFormAlmacenRepu> pagina;
  hoja.show();
  TFormAlmacenRepu* p = MostrarPaginaAlmacen(pagina, &hoja, ctx());
  ASSERT_NE(p, nullptr);
  p->Boton(TPaginaAlmacen::Entradas)->click();
  EXPECT_EQ(estado().PantallaActual, 78);
  p->Boton(TPaginaAlmacen::Salidas)->click();
  EXPECT_EQ(estado().PantallaActual, 73);
  p->Boton(TPaginaAlmacen::Entradas)->click();
  EXPECT_EQ(estado().PantallaActual, 78);
  // Entradas was chosen twice, with Salidas between, and there is still one entries screen among
  // the page's children.
  EXPECT_EQ(p->findChildren<TFormEntradaRep*>().size(), 1);
  EXPECT_EQ(p->findChildren<TFormSalidaRep*>().size(), 1);
  // A sub-page no module registered says so, once however often it is chosen.
  p->Boton(TPaginaAlmacen::Devoluciones)->click();
  EXPECT_EQ(estado().PantallaActual, 93);
  EXPECT_EQ(p->findChildren<TFormDevolucionesRep*>().size(), 1);
  // Pedidos comes back after Facturas, so the third pass finds two notices built and must show
  // just the one for Pedidos.
  for (const TPaginaAlmacen sin : {TPaginaAlmacen::Pedidos, TPaginaAlmacen::Facturas, TPaginaAlmacen::Pedidos}) {
    p->Boton(sin)->click();
    const QList<QLabel*> avisos = p->findChildren<QLabel*>("LblPendiente");
    ASSERT_FALSE(avisos.isEmpty());
    int visibles = 0;
    for (QLabel* l : avisos) {
      // Notices of sub-pages chosen earlier remain as hidden children, so they are passed over and
      // only the visible one is counted.
      if (!l->isVisibleTo(p)) continue;
      ++visibles;
      EXPECT_TRUE(l->text().endsWith("Módulo pendiente de instalar.")) << l->text().toStdString();
    }
    EXPECT_EQ(visibles, 1);
  }
  // One for Pedidos and one for Facturas; the second visit to Pedidos added none.
  EXPECT_EQ(p->findChildren<QLabel*>("LblPendiente").size(), 2);
}

// FILTRO has stock and CORREA has none, so the same filter that hides CORREA also shows that the
// search and the edit can still reach it.
TEST_F(PantallasAlmacenTest, StockScreenFiltersSearchesAndEdits) {
  Articulo("FILTRO", 10.0, 4.0, {{"REFERENCIA", "FA-100"}});
  const int vacio = Articulo("CORREA", 0.0, 2.0, {{"REFERENCIA", "CO-7"}});
  TFormStockRepu w(ctx());
  w.Refrescar();
  EXPECT_EQ(w.NumRegistros()->text(), "2");
  EXPECT_FALSE(w.findChild<QPushButton*>("BtnEliminarFiltro")->isEnabled());
  // Cancel after a change: nothing saved, nothing filtered.
  {
    common::TModalesSimulados modales([](common::tFormBase& ventana) {
      // The first button of the group is the one saved as "SI". It is clicked here without
      // Aceptar, so the choice must be lost.
      ventana.findChild<QGroupBox*>("RgExistencias")->findChildren<QRadioButton*>().at(0)->click();
      return int(QDialog::Rejected);
    });
    w.Filtrar();
  }
  EXPECT_EQ(w.NumRegistros()->text(), "2");
  EXPECT_FALSE(LeerFiltroStock(estado().RutaConfigIni()).Hay());
  {
    common::TModalesSimulados modales([](common::tFormBase& ventana) {
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      EXPECT_EQ(d.windowTitle(), "Criterios de filtrado");
      d.findChild<QGroupBox*>("RgExistencias")->findChildren<QRadioButton*>().at(0)->click();
      d.BtnAceptar()->click();
      return d.result();
    });
    w.Filtrar();
  }
  // CORREA has quantity 0 and drops out, leaving FILTRO.
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  EXPECT_EQ(LeerFiltroStock(estado().RutaConfigIni()).existencias, "SI");
  EXPECT_TRUE(w.findChild<QPushButton*>("BtnEliminarFiltro")->isEnabled());
  // The search looks at every article, whatever the filter.
  EXPECT_TRUE(w.BuscarReferencia("co-"));
  EXPECT_EQ(w.CodigoActual(), vacio);
  common::TRespuestasSimuladas respuestas;
  // An empty reference matches nothing and gives the same message as an unknown one.
  EXPECT_FALSE(w.BuscarReferencia(""));
  EXPECT_EQ(respuestas.Mostrados().back().texto, "La Referencia no existe");

  // Editing through the editor window under the modify right.
  estado().Derechos.fModificar = true;
  common::TModalesSimulados modales([](common::tFormBase& ventana) {
    auto& ed = static_cast<TFormEdStockRepu&>(ventana);
    ed.findChild<QLineEdit*>("EditCantidad")->setText("3");
    ed.BtnAceptar()->click();
    return ed.result();
  });
  // Edits the current article, which is CORREA because the search left it current.
  w.Editar();
  EXPECT_EQ(Stock(vacio).cantidad, M("3"));
  EXPECT_EQ(w.CodigoActual(), vacio);
}

}  // namespace
}  // namespace warehouse::testing

namespace warehouse::testing {
namespace {

// Each record keeps the old quantity less the new one, so undoing it adds the difference back to
// the article: FILTRO went from 10 to 7 (3) and CORREA from 7 to 10 (-3). Both articles share the
// reference R-1 on purpose, so an undo that looked them up by reference could change the wrong
// one.
TEST_F(PantallasAlmacenTest, RegularisationScreenDeletesSelectedOrByCriteriaUndoingEach) {
  const int a = Articulo("FILTRO", 7.0, 1.0, {{"REFERENCIA", "R-1"}});
  const int b = Articulo("CORREA", 10.0, 1.0, {{"REFERENCIA", "R-1"}, {"PROVEEDOR", 5}});
  const int ra = Insertar("RegularizarStockRep", {{"COD_ARTICULO", a}, {"ARTICULO", "FILTRO"}, {"REFERENCIA", "R-1"},
                                                  {"CANTIDAD_ANT", 10.0}, {"CANTIDAD", 7.0}, {"DIFERENCIA", 3.0}});
  Insertar("RegularizarStockRep", {{"COD_ARTICULO", b}, {"ARTICULO", "CORREA"}, {"REFERENCIA", "R-1"},
                                   {"PROVEEDOR", 5}, {"CANTIDAD_ANT", 7.0}, {"CANTIDAD", 10.0}, {"DIFERENCIA", -3.0}});
  TFormRegularizacionRep w(ctx());
  w.Refrescar();
  EXPECT_EQ(estado().PantallaActual, 91);
  EXPECT_EQ(w.NumRegistros()->text(), "2");
  // This screen shows no total, unlike entries and issues.
  EXPECT_EQ(w.Info()->text(), "");
  // The screen's filter (supplier 5) hides the first row.
  {
    common::TModalesSimulados modales([](common::tFormBase& ventana) {
      auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
      EXPECT_EQ(d.windowTitle(), "Filtro para Regularización de Repuestos");
      // Nothing has been chosen yet, so there is no supplier to clear; Aceptar is pressed with the
      // dialog as it opened.
      EXPECT_FALSE(d.findChild<QToolButton*>("BtnEliminaFiltroProveedor")->isEnabled());
      d.BtnAceptar()->click();
      return d.result();
    });
    w.Filtrar();
  }
  TFiltroRegularizacion f;
  f.proveedor = 5;
  // The supplier is written straight to Config.ini, and the next Refrescar picks it up from there.
  GuardarFiltroRegularizacion(estado().RutaConfigIni(), f);
  w.Refrescar();
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  EXPECT_TRUE(w.Boton("BtnEliminarFiltro")->isEnabled());
  w.EliminarFiltro();
  EXPECT_EQ(w.NumRegistros()->text(), "2");

  // Selected: the FILTRO row, after the question; without the right nothing.
  estado().Derechos = {};
  common::TRespuestasSimuladas respuestas;
  // Drops whatever row Refrescar left selected, so that the selection holds the FILTRO record
  // alone.
  w.Grid()->clearSelection();
  for (int fila = 0; fila < w.Grid()->rowCount(); ++fila) {
    // The first cell of a row carries its record's code, so the row is found without relying on
    // the order of the list.
    if (w.Grid()->item(fila, 0)->data(Qt::UserRole).toInt() == ra) w.Grid()->selectRow(fila);
  }
  ASSERT_EQ(w.Seleccion(), std::vector<int>{ra});
  // Without the right this stops at the message; the same call is repeated below with the right
  // and a queued answer.
  w.EliminarSeleccion();
  EXPECT_TRUE(respuestas.Mostrados().back().texto.startsWith("Operación no permitida"));
  estado().Derechos.fEliminar = true;
  respuestas.EnCola({0});
  w.EliminarSeleccion();
  EXPECT_EQ(w.NumRegistros()->text(), "1");
  EXPECT_EQ(Stock(a).cantidad, M("10"));  // 7 + 3
  EXPECT_EQ(Stock(b).cantidad, M("10"));  // same reference, untouched

  // By criteria with none set: every row, each undone.
  respuestas.EnCola({0});
  // Two things are answered in this step: the criteria window by this lambda, and the question by
  // the 0 queued above.
  common::TModalesSimulados modales([](common::tFormBase& ventana) {
    auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
    EXPECT_EQ(d.windowTitle(), "Opciones de filtro");
    d.BtnAceptar()->click();
    return d.result();
  });
  w.EliminarTodos();
  EXPECT_EQ(w.NumRegistros()->text(), "0");
  EXPECT_EQ(Contar("RegularizarStockRep"), 0);
  // Undoing CORREA's raise takes its 3 units off again. FILTRO's record was already gone, so it is
  // not undone twice.
  EXPECT_EQ(Stock(b).cantidad, M("7"));  // 10 - 3
  EXPECT_EQ(respuestas.Mostrados().back().texto, "Desea eliminar todos los registros?");
}

}  // namespace
}  // namespace warehouse::testing

namespace warehouse::testing {
namespace {

// Presses Aceptar three times in the same open dialog, changing the choices in between, and
// collects the title of each report to see which layout was picked.
TEST_F(PantallasAlmacenTest, EntryReportDialogPrintsItsOwnSelectionAndClears) {
  Insertar("EntraRep", {{"ALBARAN", "A1"}, {"ARTICULO", "FILTRO"}, {"TOTAL", 10.0}, {"FECHA", Dia(2026, 3, 1)}});
  Insertar("EntraRep", {{"ALBARAN", "B2"}, {"ARTICULO", "CORREA"}, {"TOTAL", 5.0}, {"FECHA", Dia(2026, 3, 2)}});
  std::vector<QString> titulos;
  // The title alone tells the layouts apart, so nothing is prepared or exported here.
  TFormEntradaRep w(ctx(), nullptr, [&](platform::report::Report& r) { titulos.push_back(r.title); });
  w.Refrescar();
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
    EXPECT_EQ(d.objectName(), "TFormFiltroListaEntradaRep");
    d.findChild<QLineEdit*>("EditAlbaran")->setText("B2");
    d.BtnAceptar()->click();  // a delivery note: the delivery-note report
    // The third button is the supplier layout. The delivery note is still typed in, yet the title
    // expected is the supplier's.
    d.findChild<QGroupBox*>("RgTodos")->findChildren<QRadioButton*>().at(2)->click();
    d.BtnAceptar()->click();  // a layout chosen wins
    d.findChild<QPushButton*>("BtnLimpiar")->click();
    EXPECT_EQ(d.findChild<QLineEdit*>("EditAlbaran")->text(), "");
    // Clearing must leave no layout marked, or the next Aceptar would print that one instead of
    // the default.
    for (QRadioButton* r : d.findChild<QGroupBox*>("RgTodos")->findChildren<QRadioButton*>()) {
      EXPECT_FALSE(r->isChecked());
    }
    d.BtnAceptar()->click();  // nothing chosen: by family
    return int(QDialog::Rejected);
  });
  w.Imprimir();
  // One title for each Aceptar; the dialog stayed open until the lambda returned.
  ASSERT_EQ(titulos.size(), 3u);
  EXPECT_EQ(titulos[0], "Entrada de Repuestos al Almacén - Filtrado por Albarán");
  EXPECT_EQ(titulos[1], "Entrada de Repuestos al Almacén - Filtrado por Proveedor");
  EXPECT_EQ(titulos[2], "Entrada de Repuestos al Almacén - Filtrado por Familia");
  // The screen's own filter is untouched.
  EXPECT_FALSE(HayFiltroEntradas(w.Filtro()));
}

}  // namespace
}  // namespace warehouse::testing

namespace warehouse::testing {
namespace {

// Three Aceptar in one dialog give two reports and one message, as the last selection is empty.
TEST_F(PantallasAlmacenTest, StockReportDialogChoosesTheLayoutAndItsSubtitle) {
  estado().Config.Familia_Repu = true;
  const int familia = Insertar("GruposRepu", {{"GRUPO", "FILTROS"}});
  Articulo("FILTRO", 10.0, 4.0, {{"GRUPO", familia}, {"S_GRUPO", "FILTROS"}, {"ESTANTERIA", "E1"}});
  Articulo("CORREA", 1.0, 2.0);
  std::vector<QString> titulos;
  TFormStockRepu w(ctx(), nullptr, {}, [&](platform::report::Report& r) { titulos.push_back(r.title); });
  w.Refrescar();
  common::TRespuestasSimuladas respuestas;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
    EXPECT_EQ(d.objectName(), "TFormFiltroListaStockRepu");
    Elegir(d, "CbFamilia", familia);
    d.BtnAceptar()->click();  // the article report of the family
    // The family is still chosen, but the first layout button now decides the report.
    d.findChild<QGroupBox*>("RgTodos")->findChildren<QRadioButton*>().at(0)->click();
    d.BtnAceptar()->click();  // the family report
    // Clears the family and the layout first, so the shelf is the one criterion of the last
    // attempt.
    d.findChild<QPushButton*>("BtnLimpiar")->click();
    d.findChild<QLineEdit*>("EditEstanteria")->setText("E9");
    d.BtnAceptar()->click();  // a shelf no article has: nothing to list
    return int(QDialog::Rejected);
  });
  w.Imprimir();
  ASSERT_EQ(titulos.size(), 2u);
  // With a family chosen and no layout, the title carries the family's name as its subtitle.
  EXPECT_EQ(titulos[0], "Stock de Repuestos - Familia: FILTROS");
  EXPECT_TRUE(titulos[1].startsWith("Stock de Repuestos"));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
}

// Row, column and box of the stock report's location only within a shelf:
// disabled without one, and a shelf removed takes them with it, so the
// report lists by the remaining criteria alone.
TEST_F(PantallasAlmacenTest, StockReportLocationNeedsAShelf) {
  // E1 and F3 both exist, but on different articles, so asking for the two together finds nothing
  // while either alone would find one.
  Articulo("FILTRO", 10.0, 4.0, {{"ESTANTERIA", "E1"}, {"FILA", "F2"}});
  Articulo("CORREA", 1.0, 2.0, {{"ESTANTERIA", "E2"}, {"FILA", "F3"}});
  int impresos = 0;
  TFormStockRepu w(ctx(), nullptr, {}, [&](platform::report::Report&) { ++impresos; });
  w.Refrescar();
  common::TRespuestasSimuladas respuestas;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& d = static_cast<TFormCriteriosAlmacen&>(ventana);
    auto* estanteria = d.findChild<QLineEdit*>("EditEstanteria");
    auto* fila = d.findChild<QLineEdit*>("EditFila");
    for (const char* nombre : {"EditFila", "EditColumna", "EditCaja"}) {
      EXPECT_FALSE(d.findChild<QLineEdit*>(nombre)->isEnabled()) << nombre;
    }
    // Typing the shelf is enough to open the boxes below it, with no need to press Aceptar.
    estanteria->setText("E1");
    EXPECT_TRUE(fila->isEnabled());
    EXPECT_TRUE(d.findChild<QLineEdit*>("EditCaja")->isEnabled());
    fila->setText("F3");
    d.BtnAceptar()->click();  // E1 and F3: no article
    d.findChild<QToolButton*>("BtnEliminaFiltroEstanteria")->click();
    // The row is emptied as well as disabled; a leftover F3 would go on narrowing the next report
    // out of sight.
    EXPECT_TRUE(fila->text().isEmpty());
    EXPECT_FALSE(fila->isEnabled());
    d.BtnAceptar()->click();  // no location: both articles
    return int(QDialog::Rejected);
  });
  w.Imprimir();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay datos para listar");
  // The first Aceptar gave the message and the second the report, so each is counted once.
  EXPECT_EQ(impresos, 1);
}

}  // namespace
}  // namespace warehouse::testing
