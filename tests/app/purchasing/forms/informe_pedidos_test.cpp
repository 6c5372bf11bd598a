// The order reports to PDF: the staged orders with their lines, totals and
// receptions, the supplier sheet, and the same report over the history.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetricsF>
#include <QImage>

#include "app/purchasing/edicion_factura.h"
#include "app/purchasing/edicion_linea_pedido.h"
#include "app/purchasing/forms/informe_facturas.h"
#include "app/purchasing/forms/informe_pedidos.h"
#include "app/purchasing/historico_pedidos.h"
#include "app/purchasing/lista_pedidos.h"
#include "common/mensajes.h"
#include "tests/app/purchasing/pedidos_fixture.h"
#include "tests/platform/report_test_support.h"

namespace purchasing::testing {
namespace {

// The bold titles of a band that do not fit the width they are given, in
// the printer's measure (as the report lays its text out), with their band.
QStringList TitulosQueNoCaben(const platform::report::Band& banda, const QString& donde) {
  // Built once and shared by later calls. QFontMetricsF takes its resolution from this one-pixel
  // image, so 600 dpi has to be given as dots per metre: 600 * 1000 / 25.4 is about 23622.
  static const QImage papel = [] {
    QImage imagen(1, 1, QImage::Format_RGB32);
    imagen.setDotsPerMeterX(600 * 1000 / 25.4);
    imagen.setDotsPerMeterY(600 * 1000 / 25.4);
    return imagen;
  }();
  QStringList fuera;
  for (const platform::report::Element& e : banda.Elements()) {
    // Only labels in a bold font count as titles; data fields and plain labels pass unmeasured.
    if (e.kind != platform::report::ElementKind::Label || !e.font.bold()) continue;
    // The advance comes back in dots of the 600 dpi image and the element's width is in
    // millimetres, so it is converted first: 1200 dots * 25.4 / 600 = 50.8 mm.
    const double ancho = QFontMetricsF(e.font, &papel).horizontalAdvance(e.text) * 25.4 / 600;
    if (ancho > e.rect.width()) fuera << QString("%1 \"%2\": %3 mm > %4 mm").arg(donde, e.text).arg(ancho).arg(e.rect.width());
  }
  return fuera;
}

// Collects the misfits of the whole layout in one list, each tagged with its band, so a single
// failure shows them together. Of a group only the header is measured; of a subdetail the header,
// detail and footer.
QStringList TitulosQueNoCaben(platform::report::Report& informe) {
  QStringList fuera = TitulosQueNoCaben(informe.ColumnHeader(), "columnas");
  for (const platform::report::Group& g : informe.Groups()) fuera << TitulosQueNoCaben(g.header, g.name);
  for (const platform::report::SubDetail& s : informe.SubDetails()) {
    fuera << TitulosQueNoCaben(s.header, s.name) << TitulosQueNoCaben(s.detail, s.name)
          << TitulosQueNoCaben(s.footer, s.name);
  }
  fuera << TitulosQueNoCaben(informe.Detail(), "detalle");
  return fuera;
}

// Starts each test with one pending order of two lines: 10 at 4 with the 10 % discount, and 10 at
// 1 without any. The totals the tests expect follow from these figures.
class InformePedidosTest : public PedidosTest {
 protected:
  void SetUp() override {
    PedidosTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so a machine without pdftotext
    // gives this one message and not a row of failed text searches.
    ASSERT_TRUE(report_test::HavePdfToText()) << "pdftotext is needed to read the reports back";
    estado().Config.F_Impuestos = true;
    estado().Config.Impuestos = impuesto21_;
    a_ = Articulo("FILTRO ACEITE", 0.0, 4.0);
    b_ = Articulo("JUNTA", 0.0, 1.0);
    pedido_ = Pedido();
    linea_a_ = Linea(pedido_, a_, "10", "4");
    // This line goes through the editor itself so that its discount can be taken off. The order's
    // discount of 4 then comes from the first line alone.
    TEdicionLineaPedido ed(ctx(), TModoEdicion::Anadir, pedido_);
    ASSERT_TRUE(ed.ElegirArticulo(b_));
    ed.ElegirDescuento(0);
    ed.Datos().cantidad = M("10");
    ed.Datos().precio = M("1");
    ASSERT_TRUE(ed.Aceptar());
    linea_b_ = ed.Codigo();
  }
  // Prints what is staged at that moment, so a Preparar... call has to come first; the text of the
  // PDF's pages comes back joined by newlines.
  QString Texto(bool para_proveedor, const char* nombre) {
    TInformePedidos informe(LeerListaPedidos(ctx()), para_proveedor,
                            [] { return platform::report::StandardPageData{}; });
    const QString pdf = QDir(carpeta_.c_str()).filePath(nombre);
    QString error;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(informe.Informe().Prepare().ExportPdf(pdf, &error)) << error.toStdString();
    return report_test::PdfPages(pdf).join('\n');
  }
  int a_ = 0, b_ = 0, pedido_ = 0, linea_a_ = 0, linea_b_ = 0;
};

TEST_F(InformePedidosTest, TheOrderListTotalsEachOrdersLinesAndShowsItsReceptions) {
  const int otro = Pedido();
  Linea(otro, b_, "3", "2");
  // Receives 4 of the 10 ordered, which leaves the order pending but gives the report one
  // reception to print.
  ASSERT_GT(Recepcion(linea_a_, "4", true, "ALB-77"), 0);
  ASSERT_EQ(PrepararListaPedidos(ctx(), TablasPedidos(), {}), 2);
  EXPECT_EQ(Contar("ListaRepuPed", "", calc::TBase::Local), 3);
  EXPECT_EQ(Contar("ListaReceRep", "", calc::TBase::Local), 1);
  const std::vector<TPedidoListado> staged = LeerListaPedidos(ctx());
  ASSERT_EQ(staged.size(), 2u);
  // Gross 10 x 4 + 10 x 1 = 50; the discount is 10 % of 40 = 4; the base is 46; its 21 % is 9.66;
  // the total is 55.66.
  EXPECT_EQ(staged[0].totales, (TLineMoney{M("50"), M("4"), M("46"), M("9.66"), M("55.66")}));

  const QString texto = Texto(false, "pedidos.pdf");
  EXPECT_TRUE(texto.contains("Listado de Pedidos")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("MATERIALES DEL PEDIDO"));
  EXPECT_TRUE(texto.contains("TOTALES MAT. PEDIDOS"));
  // The first four are the order's totals. 43,56 belongs to the first line alone: 40 less 4 is 36,
  // plus 21 %.
  for (const char* cifra : {"50,00", "46,00", "9,66", "55,66", "43,56"}) EXPECT_TRUE(texto.contains(cifra)) << cifra;
  EXPECT_EQ(texto.count("MATERIALES RECEPCIONADOS"), 1);
  EXPECT_TRUE(texto.contains("ALB-77"));
  EXPECT_TRUE(texto.contains("Pendiente"));

  // One order: only its lines.
  TSeleccionPedidos uno;
  uno.codigo = otro;
  ASSERT_EQ(PrepararListaPedidos(ctx(), TablasPedidos(), uno), 1);
  // One line and not four: each staging replaces the rows of the one before.
  EXPECT_EQ(Contar("ListaRepuPed", "", calc::TBase::Local), 1);
  // Closed orders: none.
  TSeleccionPedidos cerrados;
  cerrados.estado = "C";
  EXPECT_EQ(PrepararListaPedidos(ctx(), TablasPedidos(), cerrados), 0);
}

TEST_F(InformePedidosTest, EveryBoldTitleFitsItsColumn) {
  for (const bool para_proveedor : {false, true}) {
    // Nothing is staged here, because the titles belong to the layout and can be measured without
    // rows.
    TInformePedidos informe(LeerListaPedidos(ctx()), para_proveedor,
                            [] { return platform::report::StandardPageData{}; });
    const QStringList fuera = TitulosQueNoCaben(informe.Informe());
    EXPECT_TRUE(fuera.isEmpty()) << para_proveedor << "\n" << fuera.join('\n').toStdString();
  }
  // What the page prints reads each title apart from its neighbour.
  ASSERT_GT(Recepcion(linea_a_, "4", true, "ALB-77"), 0);
  ASSERT_EQ(PrepararListaPedidos(ctx(), TablasPedidos(), {}), 1);
  const QString texto = Texto(false, "titulos.pdf");
  // Each string is two neighbouring titles run together, as the extracted text would show them if
  // no gap were left between the columns.
  for (const char* junto : {"REFERENCIATIPO", "IMPORTE% DESCTO.", "CANTIDAD RECIBIDAFECHA", "TIPOMEDIDA"})
    EXPECT_FALSE(texto.contains(junto)) << junto << "\n" << texto.toStdString();
  for (const char* titulo : {"REFERENCIA", "% DESCTO.", "CANTIDAD RECIBIDA", "BASE IMP.", "% APLIC."})
    EXPECT_TRUE(texto.contains(titulo)) << titulo;
}

TEST_F(InformePedidosTest, TheSupplierSheetIsOnlyForAPendingOrder) {
  ASSERT_TRUE(PrepararListaPedidoProveedor(ctx(), pedido_));
  const QString texto = Texto(true, "proveedor.pdf");
  EXPECT_TRUE(texto.contains("CANT. RECIBIDA")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("FILTRO ACEITE"));
  EXPECT_TRUE(texto.contains("JUNTA"));
  // The first line's total, which the order list does print, must not reach the supplier.
  EXPECT_FALSE(texto.contains("43,56"));

  Cambiar("PedidoRep", pedido_, {{"ESTADO", "C"}});
  // Has to exist before the call below, so that the warning is recorded here and not shown.
  common::TRespuestasSimuladas respuestas;
  EXPECT_FALSE(PrepararListaPedidoProveedor(ctx(), pedido_));
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "Un Pedido cerrado no se puede enviar al proveedor");
}

TEST_F(InformePedidosTest, TheHistoryPrintsThroughTheSameStaging) {
  ASSERT_GT(Recepcion(linea_a_, "10", true, "ALB-1"), 0);
  // With both lines received in full the order is closed, and so the move to the history below
  // finds one order.
  ASSERT_GT(Recepcion(linea_b_, "10", false, "ALB-2"), 0);
  ASSERT_EQ(PasarPedidosAHistorico(ctx(), {}), 1);
  ASSERT_EQ(PrepararListaPedidos(ctx(), TablasHistoricoPedidos(), {}), 1);
  const QString texto = Texto(false, "historico.pdf");
  EXPECT_TRUE(texto.contains("Recepcionado")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("55,66"));
  EXPECT_TRUE(texto.contains("ALB-2"));
}

}  // namespace
}  // namespace purchasing::testing

namespace purchasing::testing {
namespace {

TEST_F(InformePedidosTest, TheInvoiceListSumsTheTotalSidesAndShowsThePartialOne) {
  for (const auto& [numero, importe, parcial] :
       {std::tuple{"F-1", 1000.0, 400.0}, std::tuple{"F-2", 100.0, 0.0}}) {
    TEdicionFactura ed(ctx(), TModoEdicion::Anadir);
    ed.Datos().num_factura = numero;
    ed.Datos().fecha = hoy_;
    ed.Datos().importe = warehouse::Moneda(importe);
    ed.Datos().tipo_descuento = descuento10_;
    ed.Datos().tipo_impuesto = impuesto21_;
    // Only F-1 carries a partial side; F-2 has a partial amount of 0 and is left unmarked.
    ed.Datos().imputada = parcial > 0;
    ed.Datos().importe_par = warehouse::Moneda(parcial);
    ed.Datos().tipo_impu_par = impuesto21_;
    ed.ElegirTaller(Insertar("Talleres", {{"TALLER", std::string("TALLER ") + numero}}), QString("TALLER ") + numero);
    ASSERT_TRUE(ed.Aceptar());
  }
  TInformeFacturas informe(LeerFacturas(ctx(), {}), [] { return platform::report::StandardPageData{}; });
  const QString pdf = QDir(carpeta_.c_str()).filePath("facturas.pdf");
  QString error;
  ASSERT_TRUE(informe.Informe().Prepare().ExportPdf(pdf, &error)) << error.toStdString();
  const QString texto = report_test::PdfPages(pdf).join('\n');
  EXPECT_TRUE(texto.contains("Listado de Facturas")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("TALLER F-1"));
  // 400 plus 21 %, as no partial discount is set. The total sides are 1000 - 100 = 900 plus 189
  // for F-1, and 100 - 10 = 90 plus 18,90 for F-2.
  EXPECT_TRUE(texto.contains("484,00"));    // the partial total
  EXPECT_TRUE(texto.contains("1.197,90"));  // 1.089,00 + 108,90
  EXPECT_TRUE(texto.contains("Totales Facturas:"));
}

}  // namespace
}  // namespace purchasing::testing
