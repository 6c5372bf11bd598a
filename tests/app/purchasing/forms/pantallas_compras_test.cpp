// The purchasing windows offscreen: the orders page with its editors
// driven through their windows, the order history, the invoices page, and
// both pages reached from the warehouse window.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <functional>

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "app/kit/forms/ventana_ficha.h"
#include "app/purchasing/forms/form_ed_linea_pedido.h"
#include "app/purchasing/forms/form_ed_pedidos_rep.h"
#include "app/purchasing/forms/form_ed_rece_repu.h"
#include "app/purchasing/forms/form_facturas.h"
#include "app/purchasing/forms/form_filtro_pedidos_rep.h"
#include "app/purchasing/forms/form_histo_pedidos_rep.h"
#include "app/purchasing/forms/form_pedidos_rep.h"
#include "app/purchasing/forms/form_repuestos.h"
#include "app/purchasing/forms/registro_compras.h"
#include "app/shell/registro_modulos.h"
#include "app/warehouse/forms/abrir_almacen.h"
#include "app/warehouse/forms/catalogos_almacen.h"
#include "app/warehouse/forms/form_almacen_repu.h"
#include "app/warehouse/forms/registro_almacen.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/purchasing/pedidos_fixture.h"
#include "tests/platform/report_test_support.h"

namespace purchasing::testing {
namespace {

// Gives each test the warehouse and purchasing modules registered, full rights and a stored filter
// that hides no order. Tests then trigger a window's actions by name, so they follow the same path
// as its buttons.
class PantallasComprasTest : public PedidosTest {
 protected:
  void SetUp() override {
    PedidosTest::SetUp();
    warehouse::RegistrarAlmacen(app::shell::Registro());
    RegistrarCompras(app::shell::Registro());
    estado().Derechos = {true, true, true};
    estado().Config.Almacen_Repu = true;
    // Every order, whatever its state.
    TFiltroPedidosRep todos;
    todos.estado = 2;
    // Stored before a test builds its window. With closed orders in view, a test can close an
    // order and still find it in the grid to act on.
    GuardarFiltroPedidos(estado().RutaConfigIni(), todos);
  }
  QAction* Accion(common::tFormBase& w, const char* nombre) { return w.Acciones().Find(nombre); }
};

// Follows one order from its creation through its line and a partial reception, checking the
// grids, the total and the stock on the way, and then closes it to see the edits refused.
TEST_F(PantallasComprasTest, AnOrderItsLineAndAReceptionThroughTheWindows) {
  const int a = Articulo("FILTRO", 10.0, 5.0, {{"COD_BARRAS", "8400"}});
  TFormPedidosRep w(ctx());
  w.Refrescar();
  {
    // While this object lives, a modal window is handed to the callback and does not wait for a
    // user; the value returned stands for the dialog's result. The braces end it after the one
    // action it serves.
    common::TModalesSimulados modales([](common::tFormBase& v) {
      EXPECT_EQ(v.objectName(), "TFormEdPedidosRep");
      EXPECT_EQ(v.windowTitle(), "Añadir Pedido de Repuestos");
      auto& ed = static_cast<TFormEdPedidosRep&>(v);
      EXPECT_TRUE(ed.BtnAceptar()->isEnabled());
      v.findChild<QLineEdit*>("EditReferencia")->setText("urgente");
      ed.BtnAceptar()->click();
      // Returns what the click on Aceptar left as the result, so a form that refused its data
      // would not count as accepted.
      return v.result();
    });
    Accion(w, "AccionAnadirPedido")->trigger();
  }
  ASSERT_EQ(w.GridPedidos()->rowCount(), 1);
  EXPECT_EQ(w.GridPedidos()->item(0, 4)->text(), "");
  // Typed in small letters and kept in capitals.
  EXPECT_EQ(w.GridPedidos()->item(0, 3)->text(), "URGENTE");
  const int pedido = w.PedidoActual();
  EXPECT_EQ(w.GridPedidos()->item(0, 1)->text(), QString::number(pedido));
  {
    common::TModalesSimulados modales([](common::tFormBase& v) {
      EXPECT_EQ(v.objectName(), "TFormEdMaterialRep");
      EXPECT_EQ(v.windowTitle(), "Añadir Repuesto");
      auto& ed = static_cast<TFormEdLineaPedido&>(v);
      EXPECT_FALSE(ed.BtnAceptar()->isEnabled());
      // The barcode is the one given to the article above. Setting the text by code does not run
      // the search, so the next line calls it directly.
      v.findChild<QLineEdit*>("EditCodBarras")->setText("8400");
      ed.BuscarCodBarras();
      v.findChild<QLineEdit*>("EditCantidad")->setText("12");
      // The typed 8 takes the place of the article's own 5. The line is then 12 x 8 = 96, less 10
      // % is 86,40, plus 18,14 of tax gives 104,54.
      v.findChild<QLineEdit*>("EditPrecio")->setText("8");
      // Aceptar was off when the window opened and is on once the article, quantity and price are
      // in.
      EXPECT_TRUE(ed.BtnAceptar()->isEnabled());
      ed.BtnAceptar()->click();
      return v.result();
    });
    Accion(w, "AccionAnadeMatPedido")->trigger();
  }
  ASSERT_EQ(w.GridMatPed()->rowCount(), 1);
  EXPECT_EQ(w.GridMatPed()->item(0, 1)->text(), "FILTRO");
  EXPECT_EQ(w.GridMatPed()->item(0, 1)->foreground().color(), QColor(Qt::red));  // nothing received yet
  // 12 @ 8,00 with the supplier's 10 % and the article's 21 %.
  EXPECT_EQ(w.TotalPedido()->text(), "104,54");
  {
    common::TModalesSimulados modales([](common::tFormBase& v) {
      EXPECT_EQ(v.objectName(), "TFormEdReceRepu");
      EXPECT_EQ(v.windowTitle(), "Añadir Recepción de Respuestos");
      auto& ed = static_cast<TFormEdReceRepu&>(v);
      v.findChild<QLineEdit*>("EditFecha")->setText("16/03/2026");
      v.findChild<QLineEdit*>("EditAlbaran")->setText("alb-9");
      // Two fewer than the 12 ordered, so the line stays outstanding and keeps its red colour.
      v.findChild<QLineEdit*>("EditCantidad")->setText("10");
      ed.BtnAceptar()->click();
      return v.result();
    });
    Accion(w, "AccionRecepcionRepuestos")->trigger();
  }
  ASSERT_EQ(w.GridRecepciones()->rowCount(), 1);
  EXPECT_EQ(w.GridRecepciones()->item(0, 0)->text(), "ALB-9");
  EXPECT_EQ(w.GridMatPed()->item(0, 1)->foreground().color(), QColor(Qt::red));  // 2 still to come
  // Stock was 10 at 5 and 10 more arrive at 8, so the price becomes the weighted average (50 + 80)
  // / 20 = 6.5. Neither the discount nor the tax enters into it.
  EXPECT_EQ(Stock(a), (warehouse::TExistencias{M("20"), M("6.5")}));

  // A closed order refuses its header's edit.
  Cambiar("PedidoRep", pedido, {{"ESTADO", "C"}});
  // The state was changed straight in the table, so the window has to read its rows again before
  // the actions can see a closed order.
  w.Llenar();
  common::TRespuestasSimuladas respuestas;
  Accion(w, "AccionEditarPedido")->trigger();
  Accion(w, "AccionAnadeMatPedido")->trigger();
  // Two actions, two messages, in the order they were triggered: the header's refusal and the
  // line's have different wording.
  ASSERT_EQ(respuestas.Mostrados().size(), 2u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No se puede modificar un pedido cerrado");
  EXPECT_EQ(respuestas.Mostrados()[1].texto, "El pedido está CERRADO");
}

TEST_F(PantallasComprasTest, CancellingTheCriteriaLeavesThemAsTheyWere) {
  TFormPedidosRep w(ctx());
  w.Refrescar();
  // Held by value, so it keeps the old criteria even if the window changes its own.
  const TFiltroPedidosRep antes = w.Filtro();
  {
    common::TModalesSimulados modales([](common::tFormBase& v) {
      EXPECT_EQ(v.objectName(), "TFormFiltroPedidosRep");
      v.findChild<QLineEdit*>("EditDelPed")->setText("7");
      // The position in the list is not the stored value: index 2 is read back below as state 1.
      v.findChild<QComboBox*>("CbEstadoRep")->setCurrentIndex(2);
      v.findChild<QPushButton*>("BtnCancelar")->click();
      return v.result();
    });
    Accion(w, "AccionFiltro")->trigger();
  }
  // Both fields were changed in the dialog before Cancelar, so equality here shows that neither
  // leaked into the window's filter.
  EXPECT_EQ(w.Filtro(), antes);
  {
    common::TModalesSimulados modales([](common::tFormBase& v) {
      v.findChild<QLineEdit*>("EditDelPed")->setText("7");
      v.findChild<QComboBox*>("CbEstadoRep")->setCurrentIndex(2);
      v.findChild<QPushButton*>("BtnAceptar")->click();
      return v.result();
    });
    Accion(w, "AccionFiltro")->trigger();
  }
  EXPECT_EQ(w.Filtro().del_pedido, 7);
  EXPECT_EQ(w.Filtro().estado, 1);
  // Accepting also writes the criteria to the ini file, and what is read back has to equal what
  // the window holds.
  EXPECT_EQ(LeerFiltroPedidos(estado().RutaConfigIni()), w.Filtro());
  Accion(w, "AccionEliminaFiltro")->trigger();
  EXPECT_FALSE(HayFiltroPedidos(w.Filtro()));
}

TEST_F(PantallasComprasTest, TheHistoryWindowsMoveShowAndDeleteClosedOrders) {
  const int a = Articulo("FILTRO", 0.0, 5.0);
  const int pedido = Pedido();
  const int linea = Linea(pedido, a, "2", "5");
  // Receiving the 2 ordered closes the order, which is what makes it eligible for the history.
  ASSERT_GT(Recepcion(linea, "2", true), 0);
  TFormPedidosRep w(ctx());
  w.Refrescar();
  {
    // Answers each question with its first button, counted from 0, so the move is confirmed.
    common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
    common::TModalesSimulados modales([](common::tFormBase& v) {
      EXPECT_EQ(v.objectName(), "TFormPasaHistoPedidosRep");
      v.findChild<QPushButton*>("BtnAceptar")->click();
      return v.result();
    });
    Accion(w, "AccionPasarPedidosHisto")->trigger();
  }
  // The filter shows closed orders too, so an empty grid means that the order has left the live
  // table and is not just hidden.
  EXPECT_EQ(w.GridPedidos()->rowCount(), 0);
  EXPECT_EQ(Contar("HistoPedidosRep"), 1);
  // A grid cannot have -1 rows, so the value left unchanged would show that the history window was
  // not opened.
  int filas = -1;
  QString total;
  {
    common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
    common::TModalesSimulados modales([&](common::tFormBase& v) {
      auto& h = static_cast<TFormHistoPedidosRep&>(v);
      // Read inside the callback, while the history window is open, and compared after it has
      // closed.
      filas = h.GridPedidos()->rowCount();
      total = h.TotalPedido()->text();
      h.Acciones().Find("AccionEliminarPedido")->trigger();
      // The deletion is already done by the action above; leaving the window by rejection does not
      // undo it.
      return QDialog::Rejected;
    });
    Accion(w, "AccionVerHistorico")->trigger();
  }
  EXPECT_EQ(filas, 1);
  // 2 x 5 = 10, less 10 % is 9, plus 21 % is 10,89: the total is the same after the move.
  EXPECT_EQ(total, "10,89");
  EXPECT_EQ(Contar("HistoPedidosRep"), 0);
  // Deleting the order takes its lines with it, so none is left behind in the history's line
  // table.
  EXPECT_EQ(Contar("HistoRepuestos"), 0);
}

TEST_F(PantallasComprasTest, AnInvoiceThroughItsEditorAndTheCriteria) {
  TFormFacturas w(ctx());
  w.Refrescar();
  {
    // With no invoice in the grid, both calls have to stop at a message. It lives only in this
    // block, so later dialogs are not counted with these two.
    common::TRespuestasSimuladas vacia;
    w.Editar();
    w.Eliminar();
    ASSERT_EQ(vacia.Mostrados().size(), 2u);
    EXPECT_EQ(vacia.Mostrados()[0].titulo, "Error al editar Facturas.");
    EXPECT_EQ(vacia.Mostrados()[1].titulo, "Error al eliminar Facturas.");
  }
  {
    common::TModalesSimulados modales([this](common::tFormBase& v) {
      EXPECT_EQ(v.objectName(), "TFormEdFacturas");
      auto& ed = static_cast<TFormEdFacturas&>(v);
      EXPECT_FALSE(ed.BtnAceptar()->isEnabled());
      v.findChild<QLineEdit*>("EditFecha")->setText("16/03/2026");
      v.findChild<QLineEdit*>("EditImporte")->setText("1000");
      // Discount and tax are set on the editor's data and not through the lists, while the amounts
      // go through the fields as a user would type them.
      ed.Editor().Datos().tipo_descuento = descuento10_;
      ed.Editor().Datos().tipo_impuesto = impuesto21_;
      ed.Editor().ElegirProveedor(proveedor_, "RECAMBIOS S");
      for (QRadioButton* b : v.findChildren<QRadioButton*>()) {
        // Buttons are found by their caption, and both clicks are needed: SI marks the invoice as
        // charged and Parcial makes the charge a partial one.
        if (b->text() == "SI" || b->text() == "Parcial") b->click();
      }
      v.findChild<QLineEdit*>("EditImportePar")->setText("400");
      // Gives the partial side a discount and leaves its tax unset, so the two sides cannot be
      // mistaken for each other: 400 - 40 = 360 without tax.
      ed.Editor().Datos().tipo_descto_par = descuento10_;
      ed.BtnAceptar()->click();
      return v.result();
    });
    Accion(w, "AccionAnadir")->trigger();
  }
  ASSERT_EQ(w.GridFacturas()->rowCount(), 1);
  // Finds the cell by its column title, so the checks do not depend on the column order. A missing
  // title returns a text naming it, which makes the failure readable.
  const auto celda = [&w](const QString& titulo) {
    QTableWidget* g = w.GridFacturas();
    for (int c = 0; c < g->columnCount(); ++c) {
      if (g->horizontalHeaderItem(c)->text() == titulo) return g->item(0, c)->text();
    }
    return QStringLiteral("<sin columna %1>").arg(titulo);
  };
  // 1000 less 10 % is 900, plus 21 % is 1.089,00.
  EXPECT_EQ(celda("Total"), "1.089,00");
  EXPECT_EQ(celda("Imputada"), "SI");
  EXPECT_EQ(celda("% Descto."), "10,00");
  EXPECT_EQ(celda("% Impuestos"), "21,00");
  EXPECT_EQ(celda("% Descto Parcial"), "10,00");
  // An unset tax leaves the cell empty and does not print 0,00.
  EXPECT_EQ(celda("% Impuesto Parcial"), "");
  EXPECT_EQ(celda("Descuento Parcial"), "40,00");
  // The panel under the grid: the stored money of both sides.
  const auto panel = [&w](const char* nombre) { return w.findChild<QLabel*>(nombre)->text(); };
  EXPECT_EQ(panel("DbtTotal"), "1.089,00");
  EXPECT_EQ(panel("DbtDescuentoPar"), "40,00");
  EXPECT_EQ(panel("DbtTotalPar"), "360,00");
  // What is left of the total after the partial side: 1.089,00 - 360,00.
  EXPECT_EQ(panel("DbtDiferencia"), "729,00");
  // The supplier's title orders the list; the choice is kept.
  for (int c = 0; c < w.GridFacturas()->columnCount(); ++c) {
    if (w.GridFacturas()->horizontalHeaderItem(c)->text() == "Proveedor") {
      // The header's signal is emitted directly, which reaches the sorting code without having to
      // place a mouse click.
      emit w.GridFacturas()->horizontalHeader()->sectionClicked(c);
    }
  }
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("Facturas", "Indice", {}), "Orden_Proveedor");
  EXPECT_EQ(w.GridFacturas()->rowCount(), 1);
  {
    common::TModalesSimulados modales([this](common::tFormBase& v) {
      EXPECT_EQ(v.objectName(), "TFormFiltroFacturas");
      // This code belongs to no supplier in the list, so the filter text below carries no supplier
      // criterion and the invoice still matches.
      app::lists::ElegirCodigo(*v.findChild<QComboBox*>("CbProveedor"), proveedor_ + 100);
      v.findChild<QComboBox*>("RgImputada")->setCurrentText("SI");
      v.findChild<QPushButton*>("BtnAceptar")->click();
      return v.result();
    });
    Accion(w, "AccionFiltro")->trigger();
  }
  EXPECT_EQ(TextoFiltroFacturas(w.Filtro()), "S_Imputada = 'SI'");
  EXPECT_EQ(w.GridFacturas()->rowCount(), 1);
  TFiltroFacturas siete;
  // Filled in by hand to check the text with two criteria, which are joined by "and".
  siete.proveedor = 7;
  siete.imputada = "SI";
  EXPECT_EQ(TextoFiltroFacturas(siete), "Proveedor = 7 and S_Imputada = 'SI'");
}

TEST_F(PantallasComprasTest, TheWarehouseWindowOpensTheOrdersAndInvoicesPages) {
  QPointer<warehouse::TFormAlmacenRepu> pagina;
  // Declared after the pointer and so destroyed before it; a QPointer clears itself when its
  // widget goes, so it is not left dangling.
  QWidget hoja;
  warehouse::TFormAlmacenRepu* almacen = warehouse::MostrarPaginaAlmacen(pagina, &hoja, ctx());
  ASSERT_NE(almacen, nullptr);
  almacen->Acciones().Execute("AccionPedidosRepuestos");
  // Each page is looked for among the warehouse window's children, so a page opened in a window of
  // its own would not pass.
  EXPECT_NE(almacen->findChild<TFormPedidosRep*>(), nullptr);
  almacen->Acciones().Execute("AccionFacturas");
  EXPECT_NE(almacen->findChild<TFormFacturas*>(), nullptr);
}

// The strip under the lines shows the current line's ordered and received
// quantities (and its rest on the orders screen); the reception and switch
// buttons carry their hints, on the orders screen and in the history.
TEST_F(PantallasComprasTest, TheLinesStripAndTheReceptionHints) {
  const int a = Articulo("FILTRO", 0.0, 5.0);
  const int pedido = Pedido();
  const int linea = Linea(pedido, a, "10", "5");
  ASSERT_GT(Recepcion(linea, "4", true), 0);
  // Gives the labels' texts in the order of the names asked for. Each name has to exist in the
  // window, because the label found is used without a check.
  const auto cifras = [](QWidget& v, std::initializer_list<const char*> nombres) {
    QStringList t;
    for (const char* n : nombres) t << v.findChild<QLabel*>(n)->text();
    return t;
  };
  TFormPedidosRep w(ctx());
  w.Refrescar();
  // Makes the line current, since the strip describes the current line and not the order.
  w.GridMatPed()->setCurrentCell(0, 0);
  // Ordered 10, received 4, still to come 6.
  EXPECT_EQ(cifras(w, {"LblCantidadPedida", "LblCantidadRecibida", "LblResto"}),
            (QStringList{"10,00", "4,00", "6,00"}));
  QStringList pistas;
  for (const char* n : {"AccionRecepcionRepuestos", "AccionEditaReceRepu", "AccionEliminaReceRepu", "AccionConmutar"})
    pistas << Accion(w, n)->toolTip();
  EXPECT_EQ(pistas, (QStringList{"Añadir recepción de repuestos", "Editar recepción de repuestos",
                                 "Eliminar recepción de repuestos", "Conmutar entre Material pedido y recibido"}));

  // The second reception completes the 10, which closes the order and lets it go to the history.
  ASSERT_GT(Recepcion(linea, "6", true), 0);
  ASSERT_EQ(PasarPedidosAHistorico(ctx(), {}), 1);
  TFormHistoPedidosRep h(ctx(), {});
  // A child widget only counts as visible when its window is shown, so without this the two
  // visibility checks below would prove nothing.
  h.show();
  h.GridMatPed()->setCurrentCell(0, 0);
  EXPECT_EQ(cifras(h, {"LblCantidadPedida", "LblCantidadRecibida"}), (QStringList{"10,00", "10,00"}));
  // The history's strip has no label for the rest.
  EXPECT_EQ(h.findChild<QLabel*>("LblResto"), nullptr);
  EXPECT_EQ(h.Acciones().Find("AccionConmutar")->toolTip(), "Conmutar entre Material pedido y recibido");
  QWidget* recibido = h.findChild<QWidget*>("DBGridReceRep");
  EXPECT_TRUE(recibido->isVisible());
  // Triggering the switch once hides the receptions grid that was visible on opening.
  h.Acciones().Find("AccionConmutar")->trigger();
  EXPECT_FALSE(recibido->isVisible());
}

// The material orders screen: its buttons' hints and the print button that
// drops the two listings.
TEST_F(PantallasComprasTest, TheMaterialOrdersButtonsHintsAndPrintMenu) {
  TFormRepuestos w(ctx());
  w.Refrescar();
  QStringList pistas;
  // Hints are gathered in this order and compared as one list, so a failure shows the whole set
  // with the wrong one in place.
  for (const char* n : {"AccionAnadePed", "AccionEditaPed", "AccionEliminaPed", "AccionListaPed", "AccionAnadeMat",
                        "AccionEditaMat", "AccionEliminaMat", "AccionRecepcionaMat"})
    pistas << Accion(w, n)->toolTip();
  EXPECT_EQ(pistas, (QStringList{"Anadir pedido", "Editar pedido", "Eliminar pedido", "Imprimir pedidos",
                                 "Añadir material", "Editar material", "Eliminar material", "Recepcionar pedidos"}));
  // The action's text is not its hint: the button says "Listar Pedidos" and its hint "Imprimir
  // pedidos".
  EXPECT_EQ(Accion(w, "AccionListaPed")->text(), "Listar Pedidos");
  auto* lista = w.findChild<QToolButton*>("BtnListaPed");
  ASSERT_NE(lista, nullptr);
  ASSERT_NE(lista->menu(), nullptr);
  QStringList entradas;
  for (QAction* a : lista->menu()->actions()) entradas << a->text();
  EXPECT_EQ(entradas, (QStringList{"Pedido seleccionado", "Todos los pedidos"}));
}

// Escape in the order and invoice editors is their Cancelar: with something
// typed it asks first, and "No" keeps the window and what was typed.
// The order line's families button opens the families' catalogue as a
// picker; a family added there shows in the list at once, the line's own
// kept. Without families in use the list and the button are off.
TEST_F(PantallasComprasTest, TheOrderLinesFamiliesButtonOpensTheirCatalogue) {
  const int filtros = Insertar("GruposRepu", {{"GRUPO", "FILTROS"}});
  const int a = Articulo("FILTRO", 10.0, 5.0, {{"GRUPO", filtros}});
  const int pedido = Pedido();
  const int linea = Linea(pedido, a, "5", "5");
  // Sets the family's code and its stored name together, so the editor opens with a family of its
  // own to keep.
  Cambiar("Repuestos", linea, {{"FAMILIA", filtros}, {"S_FAMILIA", "FILTROS"}});
  std::vector<catalogos::TCatalogo> abiertos;
  // Takes the place of the function that opens a catalogue: no window appears, and the insertion
  // stands for a family added by the user while it was open.
  warehouse::FijarAbrirCatalogoAlmacen([&](catalogos::TCatalogo c, QWidget*, int) {
    // The auxiliary table mode has to be on while the catalogue is open; the last check of the
    // test sees it off again.
    EXPECT_TRUE(estado().ModoTablaAuxiliar);
    abiertos.push_back(c);
    Insertar("GruposRepu", {{"GRUPO", "CORREAS"}});
    return 0;
  });
  for (const bool familias : {true, false}) {
    SCOPED_TRACE(familias);
    // Set before the window is built, since each pass checks how a new window starts with that
    // setting.
    estado().Config.Familia_Repu = familias;
    TFormEdLineaPedido w(ctx(), TModoEdicion::Editar, pedido, linea);
    w.Refrescar();
    auto* boton = w.findChild<QToolButton*>("BtnGruposRepu");
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->toolTip(), "Base de datos auxiliar de Familias");
    EXPECT_EQ(boton->isEnabled(), familias);
    EXPECT_EQ(w.findChild<QComboBox*>("CbFamilia")->isEnabled(), familias);
    // With families off, the list and the button have been seen disabled and there is nothing to
    // press.
    if (!familias) continue;
    auto* lista = w.findChild<QComboBox*>("CbFamilia");
    const int antes = lista->count();
    boton->click();
    // The added family shows without reopening the window, and the line's own stays chosen
    // although the list was filled again.
    EXPECT_EQ(lista->count(), antes + 1);
    EXPECT_EQ(lista->currentText(), "FILTROS");
    EXPECT_EQ(w.Editor().Datos().familia, filtros);
  }
  // The callback holds references to this test's locals, so it has to be removed before they go
  // out of scope.
  warehouse::FijarAbrirCatalogoAlmacen({});
  // A single entry: only the pass with families in use opened the catalogue.
  EXPECT_EQ(abiertos, std::vector{catalogos::TCatalogo::GruposRepu});
  EXPECT_FALSE(estado().ModoTablaAuxiliar);
}

TEST_F(PantallasComprasTest, EscapeInTheEditorsAsksBeforeDroppingWhatWasTyped) {
  const auto escape = [](QWidget& w) {
    // The key is sent straight to the window, so the result does not depend on which control has
    // the focus offscreen.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &tecla);
  };
  TFormEdPedidosRep pedido(ctx(), TModoEdicion::Anadir);
  pedido.show();
  // Puts a change in the editor's data, which is what makes Escape ask before closing.
  pedido.Editor().Datos().referencia = "REF-1";
  TFormEdFacturas factura(ctx(), TModoEdicion::Anadir);
  factura.show();
  factura.Editor().Datos().num_factura = "F-9";
  // Answer 1 is the second button, "No". One recorder serves both windows, so two questions are
  // expected in it.
  common::TRespuestasSimuladas no([](const common::TDialogoMostrado&) { return 1; });
  escape(pedido);
  escape(factura);
  ASSERT_EQ(no.Mostrados().size(), 2u);
  EXPECT_EQ(no.Mostrados()[0].texto, "¿Desea cancelar las modificaciones realizadas?");
  EXPECT_TRUE(pedido.isVisible());
  EXPECT_TRUE(factura.isVisible());
  EXPECT_EQ(pedido.Editor().Datos().referencia, "REF-1");
}

}  // namespace
}  // namespace purchasing::testing

namespace purchasing::testing {
namespace {

// Takes a material order through its three steps, the order, its line and the line's reception,
// and checks that full reception closes the order, which then refuses more material.
TEST_F(PantallasComprasTest, MaterialOrdersThroughTheRepuestosPage) {
  const int vehiculo = Insertar("Matriculas", {{"MATRICULA", "1234-BCD"}, {"S_EMPRESA", "TRANSPORTES"}});
  TFormRepuestos w(ctx());
  w.Refrescar();
  {
    common::TModalesSimulados modales([vehiculo](common::tFormBase& v) {
      EXPECT_EQ(v.objectName(), "TFormEdRepuestos");
      auto* lista = v.findChild<QComboBox*>("CbMatricula");
      app::lists::ElegirCodigo(*lista, vehiculo);
      // Qt emits activated only when a user picks an entry, so after choosing by code the signal
      // is sent by hand for the editor to take the vehicle.
      emit lista->activated(lista->currentIndex());
      static_cast<kit::TVentanaFicha&>(v).BtnAceptar()->click();
      return v.result();
    });
    w.Acciones().Find("AccionAnadePed")->trigger();
  }
  ASSERT_EQ(w.GridPedidos()->rowCount(), 1);
  EXPECT_EQ(w.GridPedidos()->item(0, 3)->text(), "1234-BCD");
  // The company was not typed: it comes with the vehicle chosen.
  EXPECT_EQ(w.GridPedidos()->item(0, 4)->text(), "TRANSPORTES");
  {
    common::TModalesSimulados modales([](common::tFormBase& v) {
      EXPECT_EQ(v.objectName(), "TFormEdMateriales");
      v.findChild<QLineEdit*>("EditMaterial")->setText("L1");
      v.findChild<QLineEdit*>("EditCantidad")->setText("5");
      static_cast<kit::TVentanaFicha&>(v).BtnAceptar()->click();
      return v.result();
    });
    w.Acciones().Find("AccionAnadeMat")->trigger();
  }
  ASSERT_EQ(w.GridRepuestos()->rowCount(), 1);
  {
    // The receptions list, and in it the reception editor.
    common::TModalesSimulados modales([](common::tFormBase& v) {
      // One callback serves two nested windows. The action triggered inside this branch opens the
      // reception editor, which enters the callback again and goes past this test to the code
      // below.
      if (v.objectName() == "TFormRecibeMat") {
        EXPECT_EQ(static_cast<TFormRecibeMat&>(v).Estado()->text(), "PENDIENTE");
        v.Acciones().Find("AccionAnadeReceMat")->trigger();
        EXPECT_EQ(static_cast<TFormRecibeMat&>(v).Grid()->rowCount(), 1);
        // Cast to int because a lambda without a declared return type needs the same type in each
        // return, and result() gives an int.
        return int(QDialog::Accepted);
      }
      EXPECT_EQ(v.objectName(), "TFormEdRecibeMat");
      v.findChild<QLineEdit*>("EditFeRecibido")->setText("01/03/2025");
      // The line's whole 5, so nothing is left pending and the order turns to "C".
      v.findChild<QLineEdit*>("EditCantidadR")->setText("5");
      static_cast<kit::TVentanaFicha&>(v).BtnAceptar()->click();
      return v.result();
    });
    w.Acciones().Find("AccionRecepcionaMat")->trigger();
  }
  EXPECT_EQ(w.GridPedidos()->item(0, 0)->text(), "C");
  EXPECT_EQ(w.GridRepuestos()->item(0, 3)->text(), "01/03/2025");
  common::TRespuestasSimuladas respuestas;
  w.Acciones().Find("AccionAnadeMat")->trigger();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "El pedido está Cerrado");
}

// The order and line editors show the stored record by mode: editing shows
// its values in working controls, deleting shows them locked and deletes
// after the question.
TEST_F(PantallasComprasTest, TheMaterialOrderEditorsShowTheStoredRecordByMode) {
  const int vehiculo = Insertar("Matriculas", {{"MATRICULA", "1234-BCD"}});
  TFormRepuestos w(ctx());
  w.Refrescar();
  // Opens the window behind an action, lets the given steps work on it and returns its own result,
  // so each step has to end by pressing one of the window's buttons.
  const auto abrir = [&](const char* accion, std::function<void(kit::TVentanaFicha&)> hacer) {
    common::TModalesSimulados modales([&](common::tFormBase& v) {
      hacer(static_cast<kit::TVentanaFicha&>(v));
      return v.result();
    });
    w.Acciones().Find(accion)->trigger();
  };
  abrir("AccionAnadePed", [&](kit::TVentanaFicha& v) {
    auto* lista = v.findChild<QComboBox*>("CbMatricula");
    app::lists::ElegirCodigo(*lista, vehiculo);
    emit lista->activated(lista->currentIndex());
    v.findChild<QLineEdit*>("EditFecha")->setText("02/03/2025");
    v.BtnAceptar()->click();
  });
  abrir("AccionEditaPed", [&](kit::TVentanaFicha& v) {
    EXPECT_EQ(v.windowTitle(), "Editar Pedido");
    EXPECT_TRUE(v.findChild<QWidget*>("PnlDatos")->isEnabled());
    EXPECT_EQ(app::lists::CodigoCombo(*v.findChild<QComboBox*>("CbMatricula")), vehiculo);
    EXPECT_EQ(v.findChild<QLineEdit*>("EditFecha")->text(), "02/03/2025");
    // Leaves by Cancelar: this step only looks at the stored values.
    v.BtnCancelar()->click();
  });
  abrir("AccionAnadeMat", [&](kit::TVentanaFicha& v) {
    EXPECT_EQ(v.windowTitle(), "Añadir Material");
    EXPECT_FALSE(v.BtnAceptar()->isEnabled());
    v.findChild<QLineEdit*>("EditReferencia")->setText("R-7");
    v.findChild<QLineEdit*>("EditMaterial")->setText("Filtro");
    v.findChild<QLineEdit*>("EditCantidad")->setText("3");
    v.findChild<QLineEdit*>("EditNotas")->setText("urgente");
    v.BtnAceptar()->click();
  });
  ASSERT_EQ(w.GridRepuestos()->rowCount(), 1);
  abrir("AccionEditaMat", [&](kit::TVentanaFicha& v) {
    EXPECT_EQ(v.findChild<QLineEdit*>("EditReferencia")->text(), "R-7");
    // The name typed as "Filtro" comes back in capitals, while the notes keep their small letters.
    EXPECT_EQ(v.findChild<QLineEdit*>("EditMaterial")->text(), "FILTRO");  // stored in capitals
    EXPECT_EQ(v.findChild<QLineEdit*>("EditNotas")->text(), "urgente");
    v.findChild<QLineEdit*>("EditMaterial")->setText("Filtro aceite");
    v.BtnAceptar()->click();
  });
  EXPECT_EQ(w.GridRepuestos()->item(0, 1)->text(), "FILTRO ACEITE");
  // Answers the deletion's question with its first button. It is created after the other steps, so
  // the count at the end is of this deletion alone.
  common::TRespuestasSimuladas si([](const common::TDialogoMostrado&) { return 0; });
  abrir("AccionEliminaMat", [&](kit::TVentanaFicha& v) {
    EXPECT_EQ(v.windowTitle(), "Eliminar Material");
    // The panel is locked but its fields can still be read, and Aceptar still works, as the
    // deletion that follows shows.
    EXPECT_FALSE(v.findChild<QWidget*>("PnlDatos")->isEnabled());
    EXPECT_EQ(v.findChild<QLineEdit*>("EditMaterial")->text(), "FILTRO ACEITE");
    v.BtnAceptar()->click();
  });
  EXPECT_EQ(w.GridRepuestos()->rowCount(), 0);
  EXPECT_EQ(si.Mostrados().size(), 1u);
}

}  // namespace
}  // namespace purchasing::testing

namespace purchasing::testing {
namespace {

// Compares three orders, the grid's, the staged rows' and the printed text's, which have to agree
// after a click on a title.
TEST_F(PantallasComprasTest, TheMaterialOrdersReportFollowsTheGridsSavedOrder) {
  ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the reports back";
  // Inserted first although its company sorts last, so a report that ignored the grid's order
  // would print it ahead of the other.
  const int zeta = Insertar("Pedidos", {{"S_MATRICULA", "9999-ZZZ"}, {"S_EMPRESA", "ZETA"}, {"ESTADO", "P"}});
  const int alfa = Insertar("Pedidos", {{"S_MATRICULA", "1111-AAA"}, {"S_EMPRESA", "ALFA"}, {"ESTADO", "C"}});
  Insertar("Materiales", {{"NUM_PEDIDO", zeta}, {"MATERIAL", "CORREA"}, {"CANTIDAD", 2.0}});
  const int l = Insertar("Materiales", {{"NUM_PEDIDO", alfa}, {"MATERIAL", "BUJIA"}, {"CANTIDAD", 4.0},
                                        {"CANTIDAD_R", 4.0}});
  Insertar("Recepcion", {{"NUM_PEDIDO", alfa}, {"COD_MAT", l}, {"CANTIDAD", 4.0}, {"FECHA", Dia(2025, 3, 1)}});
  QString texto;
  // Receives the finished report in place of a preview and keeps its text. A fatal assertion in
  // here leaves only the lambda, and the test goes on with an empty text.
  TFormRepuestos w(ctx(), nullptr, [&](platform::report::Report& r) {
    const QString pdf = QDir(carpeta_.c_str()).filePath("listaped.pdf");
    QString error;
    ASSERT_TRUE(r.Prepare().ExportPdf(pdf, &error)) << error.toStdString();
    texto = report_test::PdfPages(pdf).join('\n');
  });
  w.Refrescar();
  // The grid ordered by company (a click on its title), then the report.
  emit w.GridPedidos()->horizontalHeader()->sectionClicked(4);
  EXPECT_EQ(w.GridPedidos()->item(0, 3)->text(), "1111-AAA");
  w.Acciones().Find("AccionListaTodPed")->trigger();
  EXPECT_EQ(Textos("ListaPed", "MATRICULA", "", calc::TBase::Local),
            (std::vector<std::string>{"1111-AAA", "9999-ZZZ"}));
  EXPECT_TRUE(texto.contains("MATERIAL RECEPCIONADO")) << texto.toStdString();
  EXPECT_LT(texto.indexOf("1111-AAA"), texto.indexOf("9999-ZZZ"));
  EXPECT_TRUE(texto.contains("01/03/2025"));
  // Only the closed ones: none pending is printed.
  w.CbEstado()->setCurrentIndex(0);
  common::TRespuestasSimuladas respuestas;
  // This was the only closed order. Once it is pending the selection has nothing to print, and the
  // action answers with a message.
  Cambiar("Pedidos", alfa, {{"ESTADO", "P"}});
  w.Acciones().Find("AccionListaTodPed")->trigger();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No existen datos para confeccionar el informeparte");
}

}  // namespace
}  // namespace purchasing::testing

namespace purchasing::testing {
namespace {

// Checks the refusals of a screen holding one fully received line in an order that is not closed,
// and then the missing right to create.
TEST_F(PantallasComprasTest, TheOrdersScreenRefusesWhatItMustAndSaysWhy) {
  const int a = Articulo("FILTRO", 0.0, 5.0);
  const int pedido = Pedido();
  const int linea = Linea(pedido, a, "2", "5");
  ASSERT_GT(Recepcion(linea, "1", false), 0);
  // Raises the received quantity straight in the table, 2 of 2. The line is complete but the order
  // stays open, so the list of closed orders is still empty.
  Cambiar("Repuestos", linea, {{"CANTIDAD_REC", 2.0}});
  // Fails the test if a report is produced, because the listing below has to stop at its message.
  TFormPedidosRep w(ctx(), nullptr, [](platform::report::Report&) { FAIL() << "nothing to print"; });
  w.Refrescar();
  ASSERT_EQ(w.LineaActual(), linea);
  EXPECT_NE(w.GridMatPed()->item(0, 1)->foreground().color(), QColor(Qt::red));  // fully received
  struct TCaso {
    const char* accion;
    const char* texto;
  };
  const TCaso casos[] = {
      {"AccionRecepcionRepuestos", "La recepción del material está completa"},
      {"AccionListaCerrados", "No hay Datos para listar"},
  };
  for (const TCaso& c : casos) {
    // A new recorder for each case, so the count of one message refers to that action alone.
    common::TRespuestasSimuladas respuestas;
    w.Acciones().Find(c.accion)->trigger();
    ASSERT_EQ(respuestas.Mostrados().size(), 1u) << c.accion;
    EXPECT_EQ(respuestas.Mostrados()[0].texto, c.texto);
  }
  // Without the create right nothing opens.
  estado().Derechos = {false, true, true};
  common::TRespuestasSimuladas respuestas;
  // Without a callback it only records the windows that are opened; the empty list below shows
  // that the editor was not reached.
  common::TModalesSimulados modales;
  w.Acciones().Find("AccionAnadirPedido")->trigger();
  EXPECT_TRUE(modales.Mostrados().isEmpty());
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Atención");
}

}  // namespace
}  // namespace purchasing::testing
