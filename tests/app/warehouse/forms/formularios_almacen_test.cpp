// The warehouse windows offscreen: the page creates the stock screen on its
// first show and re-shows it later; the minimum-stock list deletes rows,
// sorts by its titles and keeps its size and order.
#include <gtest/gtest.h>

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/warehouse/forms/abrir_almacen.h"
#include "app/warehouse/forms/columnas_almacen.h"
#include "app/warehouse/forms/form_arti_rep.h"
#include "app/warehouse/forms/form_stock_min_repu.h"
#include "app/warehouse/forms/form_stock_repu.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/warehouse/almacen_fixture.h"

namespace warehouse::testing {
namespace {

using FormulariosAlmacenTest = AlmacenTest;

TEST_F(FormulariosAlmacenTest, WarehousePageMakesTheStockScreenOnceAndReshowsIt) {
  Articulo("FILTRO", 10.0, 4.0);
  Articulo("CORREA", 1.0, 2.0);
  QWidget hoja;
  QPointer<TFormAlmacenRepu> pagina;
  hoja.show();
  TFormAlmacenRepu* p = MostrarPaginaAlmacen(pagina, &hoja, ctx());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(estado().ModuloActual, 69);
  EXPECT_EQ(estado().PantallaActual, 22);
  auto* stock = p->findChild<TFormStockRepu*>();
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->NumRegistros()->text(), "2");
  EXPECT_TRUE(p->Boton(TPaginaAlmacen::Stock)->isChecked());
  // Another screen's button, then Stock again: the same stock screen.
  estado().PantallaActual = 0;
  p->Boton(TPaginaAlmacen::Entradas)->click();
  EXPECT_EQ(p->Paginas()->currentIndex(), 2);
  Articulo("BUJIA", 1.0, 2.0);
  p->Boton(TPaginaAlmacen::Stock)->click();
  EXPECT_EQ(p->findChildren<TFormStockRepu*>().size(), 1);
  EXPECT_EQ(estado().PantallaActual, 22);
  EXPECT_EQ(stock->NumRegistros()->text(), "3");
  EXPECT_EQ(MostrarPaginaAlmacen(pagina, &hoja, ctx()), p);
}

// A warehouse grid stores its widths and visibility when its window
// closes: a modal window when it finishes, the page's screens through the
// program's close step.
TEST_F(FormulariosAlmacenTest, GridLayoutsAreStoredWhenTheirWindowCloses) {
  Articulo("FILTRO", 10.0, 4.0);
  {
    TFormArtiRep picker(ctx());
    picker.Refrescar();
    picker.Grid()->setColumnWidth(1, 211);
    picker.Grid()->setColumnHidden(7, true);
    picker.Cancelar();
  }
  {
    TFormArtiRep picker(ctx());
    picker.Refrescar();
    EXPECT_EQ(picker.Grid()->columnWidth(1), 211);
    EXPECT_TRUE(picker.Grid()->isColumnHidden(7));
  }
  QWidget hoja;
  hoja.show();
  {
    QPointer<TFormAlmacenRepu> pagina;
    TFormAlmacenRepu* p = MostrarPaginaAlmacen(pagina, &hoja, ctx());
    ASSERT_NE(p, nullptr);
    p->Boton(TPaginaAlmacen::Entradas)->click();
    QTableWidget* stock = p->findChild<TFormStockRepu*>()->findChild<QTableWidget*>("GridStockRep");
    ASSERT_NE(stock, nullptr);
    stock->setColumnWidth(0, 177);
    std::vector<QString> nombres;
    for (const app::shell::TGridAbierto& g : GridsAbiertosAlmacen(p)) {
      nombres.push_back(g.Nombre);
      EXPECT_EQ(g.Grid, nullptr);
      ASSERT_TRUE(g.Guardar);
      g.Guardar();
    }
    EXPECT_GE(nombres.size(), 2u);  // the stock screen and the entries screen
    EXPECT_NE(std::find(nombres.begin(), nombres.end(), "GridStockRep"), nombres.end());
    delete p;
  }
  QPointer<TFormAlmacenRepu> pagina;
  TFormAlmacenRepu* p = MostrarPaginaAlmacen(pagina, &hoja, ctx());
  EXPECT_EQ(p->findChild<QTableWidget*>("GridStockRep")->columnWidth(0), 177);
  EXPECT_TRUE(GridsAbiertosAlmacen(nullptr).empty());
}

TEST_F(FormulariosAlmacenTest, MinimumStockListDeletesRowsAndRecomputesNoticesWhenEmpty) {
  Insertar("StockMinRep", {{"ARTICULO", "FILTRO"}, {"COD_ARTI", 1}, {"CANTIDAD", 1.0}});
  Insertar("StockMinRep", {{"ARTICULO", "CORREA"}, {"COD_ARTI", 2}, {"CANTIDAD", 0.0}});
  int avisos = 0;
  common::TModalesSimulados modales([&](common::tFormBase& ventana) {
    auto& lista = static_cast<TFormStockMinRepu&>(ventana);
    EXPECT_EQ(estado().ModuloActual, 8);
    EXPECT_EQ(lista.Grid()->rowCount(), 2);
    common::TRespuestasSimuladas respuestas;
    respuestas.EnCola({1, 0, 0});  // No, then Sí twice
    lista.findChild<QPushButton*>("BtnEliminar")->click();
    EXPECT_EQ(lista.Grid()->rowCount(), 2);
    lista.Eliminar();
    EXPECT_EQ(lista.Grid()->rowCount(), 1);
    EXPECT_EQ(avisos, 0);
    lista.Eliminar();
    EXPECT_EQ(lista.NumRegistros()->text(), "0");
    EXPECT_EQ(avisos, 1);
    lista.Imprimir();
    EXPECT_EQ(respuestas.Mostrados().back().texto, "No hay datos para imprimir");
    return 0;
  });
  estado().ModuloActual = 69;
  MostrarStockMinimo(ctx(), nullptr, [&] { ++avisos; });
  EXPECT_EQ(estado().ModuloActual, 69);
  EXPECT_EQ(Contar("StockMinRep"), 0);
}

// A workstation without the list's settings opens it at its designed size;
// a title chooses the order (kept), the current row shows its notes, and
// the size at close is the next opening's.
TEST_F(FormulariosAlmacenTest, MinimumStockListSortsShowsNotesAndKeepsItsSize) {
  Insertar("StockMinRep", {{"ARTICULO", "FILTRO"}, {"REFERENCIA", "R-2"}, {"S_GRUPO", "B"}, {"COD_ARTI", 1}});
  Insertar("StockMinRep", {{"ARTICULO", "CORREA"}, {"REFERENCIA", "R-1"}, {"S_GRUPO", "A"}, {"COD_ARTI", 2},
                           {"OBSERVACIONES", "PEDIR YA"}});
  const QSize disenado = TFormStockMinRepu(ctx()).size();
  const auto primera = [](TFormStockMinRepu& w) { return w.Grid()->item(0, 2)->text(); };
  {
    TFormStockMinRepu w(ctx());
    w.Refrescar();
    EXPECT_EQ(w.size(), disenado);
    w.OrdenarPor(1);  // "Referencia"; the current row stays on its article
    EXPECT_EQ(primera(w), "CORREA");
    EXPECT_EQ(w.Grid()->item(w.Grid()->currentRow(), 2)->text(), "FILTRO");
    w.Grid()->setCurrentCell(0, 0);
    EXPECT_EQ(w.Notas()->toPlainText(), "PEDIR YA");
    EXPECT_FALSE(w.Grid()->horizontalHeaderItem(1)->font().bold());
    w.OrdenarPor(8);  // "Existencias" keeps the order
    EXPECT_EQ(primera(w), "CORREA");
    w.Grid()->setCurrentCell(1, 0);
    EXPECT_EQ(w.Notas()->toPlainText(), "");
    w.resize(disenado.width() + 40, disenado.height() + 30);
    w.done(QDialog::Rejected);
  }
  const platform::TIniFile ini(estado().RutaConfigIni());
  EXPECT_EQ(ini.ReadString("StockMinimo", "IndiceStockMin", {}), "Orden_Ref");
  TFormStockMinRepu w(ctx());
  w.Refrescar();
  EXPECT_EQ(w.size(), QSize(disenado.width() + 40, disenado.height() + 30));
  EXPECT_EQ(primera(w), "CORREA");
  w.OrdenarPor(2);  // "Artículo"
  EXPECT_EQ(primera(w), "CORREA");
  w.OrdenarPor(0);  // "Familia": B after A
  EXPECT_EQ(primera(w), "CORREA");
  EXPECT_EQ(w.Grid()->item(1, 2)->text(), "FILTRO");
}

}  // namespace
}  // namespace warehouse::testing
