// The orders screen's and the order history's title-click sorting (kept
// for the next opening), the history screen's filter dialog (applied,
// saved and removed) and its report dialog (criteria, "No hay Datos para
// listar", the dialog stays open).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "app/purchasing/forms/form_facturas.h"
#include "app/purchasing/forms/form_filtro_pedidos_rep.h"
#include "app/purchasing/forms/form_histo_pedidos_rep.h"
#include "app/purchasing/forms/form_pedidos_rep.h"
#include "app/purchasing/historico_pedidos.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"
#include "tests/app/purchasing/pedidos_fixture.h"

namespace purchasing::testing {
namespace {

class OrdenesHistoricoComprasTest : public PedidosTest {
 protected:
  void SetUp() override {
    PedidosTest::SetUp();
    estado().Derechos = {true, true, true};
    estado().Config.Almacen_Repu = true;
    TFiltroPedidosRep todos;
    todos.estado = 2;
    GuardarFiltroPedidos(estado().RutaConfigIni(), todos);
    articulo_ = Articulo("FILTRO", 0.0, 5.0);
  }
  // An order of the supplier; closed when `cerrado` (its line received).
  int PedidoOrdenes(int proveedor, bool cerrado) {
    const int p = Pedido(proveedor);
    const int l = Linea(p, articulo_, "2", "5");
    if (cerrado) {
      EXPECT_GT(Recepcion(l, "2", false), 0);
    }
    return p;
  }
  static QStringList Columna(const QTableWidget& g, int c) {
    QStringList r;
    for (int i = 0; i < g.rowCount(); ++i) r << g.item(i, c)->text();
    return r;
  }
  QString Ini(const char* seccion, const char* clave) {
    return platform::TIniFile(estado().RutaConfigIni()).ReadString(seccion, clave, {});
  }
  int articulo_ = 0;
};

TEST_F(OrdenesHistoricoComprasTest, OrderGridSortsByStateOrNumberAndKeepsIt) {
  const int p1 = PedidoOrdenes(proveedor_, false);
  PedidoOrdenes(proveedor_, true);
  PedidoOrdenes(proveedor_, false);
  {
    TFormPedidosRep w(ctx());
    w.Refrescar();
    EXPECT_EQ(Columna(*w.GridPedidos(), 0), (QStringList{"P", "C", "P"}));  // by number
    emit w.GridPedidos()->horizontalHeader()->sectionClicked(0);  // "Estado"
    EXPECT_EQ(Columna(*w.GridPedidos(), 0), (QStringList{"C", "P", "P"}));
    EXPECT_EQ(Ini("PedidosRep", "Orden"), "Orden_Estado");
    EXPECT_FALSE(w.GridPedidos()->horizontalHeaderItem(0)->font().bold());
    EXPECT_TRUE(w.GridPedidos()->horizontalHeaderItem(1)->font().bold());
    // A column without an order keeps it and writes it again.
    emit w.GridPedidos()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(Columna(*w.GridPedidos(), 0), (QStringList{"C", "P", "P"}));
    EXPECT_EQ(Ini("PedidosRep", "Orden"), "Orden_Estado");
  }
  // The next opening sorts as chosen.
  TFormPedidosRep otra(ctx());
  otra.Refrescar();
  EXPECT_EQ(Columna(*otra.GridPedidos(), 0), (QStringList{"C", "P", "P"}));
  emit otra.GridPedidos()->horizontalHeader()->sectionClicked(1);  // "Pedido"
  EXPECT_EQ(Columna(*otra.GridPedidos(), 1).front(), QString::number(NumPedido(p1)));
  EXPECT_EQ(Ini("PedidosRep", "Orden"), "Orden_Pedido");
  // The line grid's order is kept in "OrdenRep".
  emit otra.GridMatPed()->horizontalHeader()->sectionClicked(5);  // "Proveedor"
  EXPECT_EQ(Ini("PedidosRep", "OrdenRep"), "Orden_Proveedor");
}

TEST_F(OrdenesHistoricoComprasTest, HistoryFilterAppliesSavesAndGoesAndTheReportDialogSelects) {
  const int otro = Insertar("Proveedores", {{"PROVEEDOR", "NEUMATICOS N"}});
  PedidoOrdenes(proveedor_, true);
  const int p2 = PedidoOrdenes(otro, true);
  const int num2 = NumPedido(p2);
  ASSERT_EQ(PasarPedidosAHistorico(ctx(), {}), 2);
  int informes = 0;
  TFormHistoPedidosRep h(ctx(), [&informes](platform::report::Report&) { ++informes; });
  h.Refrescar();
  ASSERT_EQ(h.GridPedidos()->rowCount(), 2);
  EXPECT_FALSE(h.Acciones().Find("AccionEliminaFiltro")->isEnabled());
  // The filter: the other supplier's order only, saved for the next time.
  {
    common::TModalesSimulados modales([&](common::tFormBase& v) -> int {
      EXPECT_EQ(v.objectName(), "TFormFiltroHistoPedRep");
      auto* proveedor = v.findChild<QComboBox*>("CbProveedor");
      proveedor->setCurrentIndex(proveedor->findData(otro));
      v.findChild<QPushButton*>("BtnAceptar")->click();
      return v.result();
    });
    h.Filtrar();
  }
  EXPECT_EQ(Columna(*h.GridPedidos(), 1), QStringList{QString::number(num2)});
  EXPECT_TRUE(h.Acciones().Find("AccionEliminaFiltro")->isEnabled());
  EXPECT_EQ(Ini("HistoPedidosRep", "Proveedor"), QString::number(otro));
  {
    TFormHistoPedidosRep otra(ctx(), {});
    otra.Refrescar();
    EXPECT_EQ(otra.GridPedidos()->rowCount(), 1);
  }
  // Cancelling leaves it as it was.
  {
    common::TModalesSimulados modales([](common::tFormBase&) { return QDialog::Rejected; });
    h.Filtrar();
  }
  EXPECT_EQ(h.GridPedidos()->rowCount(), 1);
  h.EliminarFiltro();
  EXPECT_EQ(h.GridPedidos()->rowCount(), 2);
  EXPECT_EQ(Ini("HistoPedidosRep", "Proveedor"), "0");
  // The report dialog: no match, then the other supplier's order; it stays
  // open until Cancelar.
  common::TRespuestasSimuladas respuestas;
  {
    common::TModalesSimulados modales([&](common::tFormBase& v) -> int {
      EXPECT_EQ(v.objectName(), "TFormListaHistoPedRep");
      v.findChild<QLineEdit*>("EditDelPed")->setText(QString::number(num2 + 100));
      v.findChild<QPushButton*>("BtnAceptar")->click();
      v.findChild<QLineEdit*>("EditDelPed")->setText(QString::number(num2));
      v.findChild<QPushButton*>("BtnAceptar")->click();
      EXPECT_FALSE(v.isHidden() && v.result() == QDialog::Accepted);
      return QDialog::Rejected;
    });
    h.Imprimir();
  }
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No hay Datos para listar");
  EXPECT_EQ(informes, 1);
  EXPECT_EQ(Contar("ListaPedidos", "", calc::TBase::Local), 1);
  // History sorting is kept in its own section.
  emit h.GridPedidos()->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(Ini("HistoPedidosRep", "Orden"), "Orden_Estado");
}

TEST_F(OrdenesHistoricoComprasTest, InvoiceSearchFindsAndRepeatsAndTheScannedDocumentOpensWhenItExists) {
  const QString pdf = QDir(QString::fromStdString(carpeta_)).filePath("factura.pdf");
  {
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString falta = QDir(QString::fromStdString(carpeta_)).filePath("no_esta.pdf");
  Insertar("Facturas", {{"NUM_FACTURA", "FA-001"}, {"FECHA", Dia(2025, 1, 10)}, {"NOTAS", "ACEITE"}});
  Insertar("Facturas", {{"NUM_FACTURA", "FB-002"}, {"FECHA", Dia(2025, 2, 10)}, {"NOTAS", "FRENOS"},
                        {"DOC_ESCANEADO", pdf.toStdString()}});
  Insertar("Facturas", {{"NUM_FACTURA", "FC-003"}, {"FECHA", Dia(2025, 3, 10)}, {"NOTAS", "FRENOS TRASEROS"},
                        {"DOC_ESCANEADO", falta.toStdString()}});
  TFormFacturas w(ctx(), nullptr, [](platform::report::Report&) {});
  w.Refrescar();
  ASSERT_EQ(w.GridFacturas()->rowCount(), 3);
  EXPECT_FALSE(w.Acciones().Find("AccionRepiteBucar")->isEnabled());
  // The search asks for the text and goes to the first invoice holding it.
  {
    common::TModalesSimulados modales([](common::tFormBase& v) -> int {
      EXPECT_EQ(v.windowTitle(), "Buscar en facturas");
      static_cast<common::TFormBuscarTexto&>(v).EditTexto()->setText("frenos");
      return QDialog::Accepted;
    });
    w.Buscar();
  }
  EXPECT_EQ(w.GridFacturas()->currentRow(), 1);
  EXPECT_TRUE(w.Acciones().Find("AccionRepiteBucar")->isEnabled());
  EXPECT_TRUE(w.Acciones().Find("AccionDocEscaneadoA")->isEnabled());
  w.RepetirBusqueda();  // the same text after the current invoice
  EXPECT_EQ(w.GridFacturas()->currentRow(), 2);
  // A document named but missing says so.
  common::TRespuestasSimuladas respuestas;
  w.DocumentoEscaneado();
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No encuentro el fichero");
  // No document: the action is off.
  w.GridFacturas()->selectRow(0);
  EXPECT_FALSE(w.Acciones().Find("AccionDocEscaneadoA")->isEnabled());
}

}  // namespace
}  // namespace purchasing::testing
