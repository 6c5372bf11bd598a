/*
 * Prints a list of orders in one of two layouts, picked once in the constructor: a full listing
 * with lines, totals and receptions, or a form for the supplier with blank columns. The main
 * source has a row per order; lines and receptions have sources of their own, refilled for the
 * order being printed. All three use the field "I", which means a different position in each, so
 * actual_ holds the current order and must be set before a line or reception is looked up.
 */
#include "app/purchasing/forms/informe_pedidos.h"

#include "common/controles_fecha.h"

namespace purchasing {
namespace {

using platform::report::Band;
using platform::report::RowView;
using warehouse::TextoImporte;

// The rows "I" = 0 .. n - 1 a band walks (an order, its lines, its
// receptions), in place of what `filas` held.
void PonerIndices(platform::report::MemoryRows& filas, std::size_t n) {
  // The sources are reused from order to order: going from an order of 5 lines to one of 2 must
  // leave rows 0 and 1, not seven rows.
  filas.Clear();
  for (std::size_t i = 0; i < n; ++i) filas.AddRow({QVariant(static_cast<int>(i))});
}

platform::report::MemoryRows IndicesPedidos(std::size_t n) {
  platform::report::MemoryRows filas({"I"});
  PonerIndices(filas, n);
  return filas;
}

const Qt::Alignment kDerechaPedidos = Qt::AlignRight | Qt::AlignVCenter;

// A document's or line's notes under its band ("Notas" and the text),
// printed only when it has some.
void BandaNotas(Band& padre, std::function<QString(const RowView&)> notas) {
  // The text function is kept twice, by the expression and by the test that drops the band when
  // the text is empty, so both look at the same notes.
  Band& b = padre.Child();
  b.height = 6;
  b.AddLabel(QRectF(0, 0, 20, 6), "Notas").Bold();
  b.AddExpression(QRectF(20, 0, 250, 6), notas);
  b.before_print = [notas](Band&, const RowView& v) { return !notas(v).isEmpty(); };
}

}  // namespace

// The sources for lines and receptions start empty and are filled during printing. filas_ takes
// its size from the member pedidos_, which must therefore be declared before it.
TInformePedidos::TInformePedidos(std::vector<TPedidoListado> pedidos, bool para_proveedor,
                                 std::function<platform::report::StandardPageData()> cabecera)
    : pedidos_(std::move(pedidos)), filas_(IndicesPedidos(pedidos_.size())), lineas_({"I"}), recepciones_({"I"}) {
  report_.title = "Listado de Pedidos";
  report_.page.orientation = QPageLayout::Landscape;
  report_.SetSource(&filas_);
  platform::report::AddStandardPage(report_, std::move(cabecera), {22, 7, QStringLiteral("Pág. %1")});
  // Just one of the two layouts may be built on a report, since both add their bands to the same
  // detail.
  if (para_proveedor) {
    Proveedor();
  } else {
    Lista();
  }
}

// Builds the full listing. The order's fields go in a group header, its notes under the detail
// band, and its lines and receptions in two nested lists that find their order through actual_.
void TInformePedidos::Lista() {
  const auto pedido = [this](const RowView& f) -> const TPedidoListado& { return pedidos_.at(f.Value("I").toInt()); };
  struct TCol {
    const char* titulo;
    double ancho;
    std::function<QString(const TPedidoListado&)> texto;
  };
  const std::vector<TCol> cabecera = {
      {"ESTADO", 24, [](const TPedidoListado& p) { return p.estado == "C" ? QString("Recepcionado") : QString("Pendiente"); }},
      {"PEDIDO", 18, [](const TPedidoListado& p) { return QString::number(p.num_pedido); }},
      {"FECHA", 22, [](const TPedidoListado& p) { return common::TextoFecha(p.fecha); }},
      {"REFERENCIA", 30, [](const TPedidoListado& p) { return p.referencia; }},
      {"DENOMINACION", 70, [](const TPedidoListado& p) { return p.denominacion; }},
      {"PEDIDO POR...", 50, [](const TPedidoListado& p) { return p.operario; }},
      {"PROVEEDOR", 60, [](const TPedidoListado& p) { return p.proveedor; }},
  };
  double x = 0;
  // Every order has its own position, so each one forms its own group, even when two share a
  // number.
  platform::report::Group& grupo =
      report_.AddGroup("Pedido", [](const RowView& f) { return f.Value("I").toString(); });
  grupo.repeat_header = true;
  grupo.header.height = 6;
  // The titles go in the page's column header and the values in the group header, with the same x
  // and width, so they stay in line although they are in different bands.
  for (const TCol& c : cabecera) {
    report_.ColumnHeader().AddLabel(QRectF(x, 0, c.ancho, 6), c.titulo).Bold();
    grupo.header.AddExpression(QRectF(x, 0, c.ancho, 6), [pedido, t = c.texto](const RowView& f) { return t(pedido(f)); });
    x += c.ancho;
  }
  report_.ColumnHeader().height = 6;
  // The order's notes, only when it has some (the band itself always
  // prints, so that the order's lines and receptions print under it).
  Band& detalle = report_.Detail();
  detalle.height = 1;
  // Notes the order about to print, for the closures that receive a row of lines or receptions and
  // cannot tell the order from it.
  detalle.before_print = [this](Band&, const RowView& f) {
    actual_ = f.Value("I").toInt();
    return true;
  };
  BandaNotas(detalle, [pedido](const RowView& f) { return pedido(f).notas; });

  // The order's lines with their totals.
  platform::report::SubDetail& mat = report_.AddSubDetail("Materiales", &lineas_, [this](const RowView& f) {
    actual_ = f.Value("I").toInt();
    PonerIndices(lineas_, pedidos_.at(actual_).lineas.size());
  });
  // The row given here comes from lineas_, so "I" is now the position of the line; the order comes
  // from actual_.
  const auto linea = [this](const RowView& f) -> const TLineaListada& {
    return pedidos_.at(actual_).lineas.at(f.Value("I").toInt());
  };
  struct TColL {
    const char* titulo;
    double ancho;
    bool cifra;
    std::function<QString(const TLineaListada&)> texto;
  };
  // Each column as wide as its bold title at least; together they fill the
  // landscape page (277 mm).
  const std::vector<TColL> columnas = {
      {"FAMILIA", 18, false, [](const TLineaListada& l) { return l.familia; }},
      {"ARTÍCULO", 35, false, [](const TLineaListada& l) { return l.articulo; }},
      {"REFERENCIA", 24, false, [](const TLineaListada& l) { return l.referencia; }},
      {"TIPO", 14, false, [](const TLineaListada& l) { return l.tipo; }},
      {"MEDIDA", 16, false, [](const TLineaListada& l) { return l.medida; }},
      {"CANTIDAD", 20, true, [](const TLineaListada& l) { return TextoImporte(l.cantidad); }},
      {"PRECIO", 16, true, [](const TLineaListada& l) { return TextoImporte(l.precio); }},
      {"IMPORTE", 18, true, [](const TLineaListada& l) { return TextoImporte(l.importes.Importe); }},
      {"% DESCTO.", 21, true, [](const TLineaListada& l) { return TextoImporte(l.tasa_descuento); }},
      {"DESCTO,", 17, true, [](const TLineaListada& l) { return TextoImporte(l.importes.Descuento); }},
      {"BASE IMP.", 19, true, [](const TLineaListada& l) { return TextoImporte(l.importes.BaseImponible); }},
      {"% APLIC.", 17, true, [](const TLineaListada& l) { return TextoImporte(l.tasa_impuesto); }},
      {"IMPUESTOS", 22, true, [](const TLineaListada& l) { return TextoImporte(l.importes.Impuestos); }},
      {"TOTAL", 20, true, [](const TLineaListada& l) { return TextoImporte(l.importes.Total); }},
  };
  mat.header.enabled = true;
  mat.header.height = 12;
  mat.header.AddLabel(QRectF(0, 0, 80, 6), "MATERIALES DEL PEDIDO").Bold();
  mat.detail.height = 12;
  x = 0;
  // Keeps where each column starts, so that the footer can place its totals under the right ones.
  std::vector<double> posiciones;
  for (const TColL& c : columnas) {
    auto& t = mat.header.AddLabel(QRectF(x, 6, c.ancho, 6), c.titulo).Bold();
    auto& d = mat.detail.AddExpression(QRectF(x, 0, c.ancho, 6), [linea, f = c.texto](const RowView& v) { return f(linea(v)); });
    if (c.cifra) {
      t.Align(kDerechaPedidos);
      d.Align(kDerechaPedidos);
    }
    posiciones.push_back(x);
    x += c.ancho;
  }
  // Second row of the line's band, at y = 6 under the column values; this is why the band is 12
  // high.
  mat.detail.AddLabel(QRectF(0, 6, 40, 6), "Pendiente de recibir:").Bold();
  // Ordered less received: 12 ordered and 5 received leave 7. More received than ordered gives a
  // negative figure.
  mat.detail.AddExpression(QRectF(40, 6, 20, 6), [linea](const RowView& v) {
    return TextoImporte(linea(v).cantidad - linea(v).cantidad_rec);
  });
  BandaNotas(mat.detail, [linea](const RowView& v) { return linea(v).notas; });
  mat.footer.enabled = true;
  mat.footer.height = 6;
  mat.footer.AddLabel(QRectF(posiciones[0], 0, 80, 6), "TOTALES MAT. PEDIDOS").Bold();
  // The numbers are positions in the column table, counted from 0: 7 is "IMPORTE", at x = 143, and
  // 13 is "TOTAL", at x = 257. Adding or moving a column means renumbering them, or the totals go
  // under the wrong titles.
  const std::vector<std::pair<std::size_t, TCurrency TLineMoney::*>> sumas = {
      {7, &TLineMoney::Importe}, {9, &TLineMoney::Descuento}, {10, &TLineMoney::BaseImponible},
      {12, &TLineMoney::Impuestos}, {13, &TLineMoney::Total}};
  for (const auto& [col, campo] : sumas) {
    // The totals are those the order already carries in totales; nothing is added up here, so they
    // do not follow from the printed lines.
    mat.footer.AddExpression(QRectF(posiciones[col], 0, columnas[col].ancho, 6), [this, campo](const RowView&) {
      return TextoImporte(pedidos_.at(actual_).totales.*campo);
    }).Bold().Align(kDerechaPedidos);
  }

  // The receptions, left out when the order has none.
  platform::report::SubDetail& rec = report_.AddSubDetail("Recepciones", &recepciones_, [this](const RowView& f) {
    actual_ = f.Value("I").toInt();
    PonerIndices(recepciones_, pedidos_.at(actual_).recepciones.size());
  });
  const auto recepcion = [this](const RowView& f) -> const TRecepcionListada& {
    return pedidos_.at(actual_).recepciones.at(f.Value("I").toInt());
  };
  rec.header.enabled = true;
  rec.header.height = 12;
  rec.header.AddLabel(QRectF(0, 0, 80, 6), "MATERIALES RECEPCIONADOS").Bold();
  // With no receptions the source is empty and gives no detail rows; the title and column names
  // have to be held back separately, here.
  rec.header.before_print = [this](Band&, const RowView&) { return !pedidos_.at(actual_).recepciones.empty(); };
  struct TColR {
    const char* titulo;
    double ancho;
    std::function<QString(const TRecepcionListada&)> texto;
  };
  const std::vector<TColR> crec = {
      {"CANTIDAD RECIBIDA", 38, [](const TRecepcionListada& r) { return TextoImporte(r.cantidad); }},
      {"FECHA", 24, [](const TRecepcionListada& r) { return common::TextoFecha(r.fecha); }},
      {"ARTÍCULO", 70, [](const TRecepcionListada& r) { return r.articulo; }},
      {"ALBARAN", 30, [](const TRecepcionListada& r) { return r.albaran; }},
  };
  x = 0;
  rec.detail.height = 6;
  for (const TColR& c : crec) {
    rec.header.AddLabel(QRectF(x, 6, c.ancho, 6), c.titulo).Bold();
    rec.detail.AddExpression(QRectF(x, 0, c.ancho, 6), [recepcion, f = c.texto](const RowView& v) { return f(recepcion(v)); });
    x += c.ancho;
  }
  BandaNotas(rec.detail, [recepcion](const RowView& v) { return recepcion(v).notas; });
}

// Builds the supplier's form. The order's data go in a block at the top, and its lines below in a
// ruled table where only reference, article and ordered quantity are filled in.
void TInformePedidos::Proveedor() {
  const auto pedido = [this](const RowView& f) -> const TPedidoListado& { return pedidos_.at(f.Value("I").toInt()); };
  Band& detalle = report_.Detail();
  detalle.height = 30;
  const std::vector<std::pair<const char*, std::function<QString(const TPedidoListado&)>>> campos = {
      {"Pedido", [](const TPedidoListado& p) { return QString::number(p.num_pedido); }},
      {"Fecha", [](const TPedidoListado& p) { return common::TextoFecha(p.fecha); }},
      {"Referencia", [](const TPedidoListado& p) { return p.referencia; }},
      {"Denominación", [](const TPedidoListado& p) { return p.denominacion; }},
      {"Pedido por...", [](const TPedidoListado& p) { return p.operario; }},
      {"Proveedor", [](const TPedidoListado& p) { return p.proveedor; }},
      {"Observaciones", [](const TPedidoListado& p) { return p.notas; }},
  };
  // Four fields to a row in cells of 68 by 12, the title above its value: field 5, "Proveedor",
  // goes at x = 68, y = 12. The seven fields take two rows and end at 23, inside the band's height
  // of 30.
  for (std::size_t i = 0; i < campos.size(); ++i) {
    const double x = static_cast<double>(i % 4) * 68, y = static_cast<double>(i / 4) * 12;
    detalle.AddLabel(QRectF(x, y, 66, 5), campos[i].first).Bold();
    detalle.AddExpression(QRectF(x, y + 5, 66, 6), [pedido, t = campos[i].second](const RowView& f) { return t(pedido(f)); });
  }
  detalle.before_print = [this](Band&, const RowView& f) {
    actual_ = f.Value("I").toInt();
    return true;
  };
  // Same refill as in the full listing: store the order, then list the positions of its lines.
  platform::report::SubDetail& mat = report_.AddSubDetail("Materiales", &lineas_, [this](const RowView& f) {
    actual_ = f.Value("I").toInt();
    PonerIndices(lineas_, pedidos_.at(actual_).lineas.size());
  });
  const auto linea = [this](const RowView& f) -> const TLineaListada& {
    return pedidos_.at(actual_).lineas.at(f.Value("I").toInt());
  };
  // The widths add up to the 277 of the landscape page.
  const std::vector<std::pair<const char*, double>> columnas = {{"REFERENCIA", 36}, {"ARTÍCULO", 70},
                                                                {"CANT. PEDIDA", 28}, {"PRECIO", 28},
                                                                {"CANT. RECIBIDA", 31}, {"IMPORTE", 30},
                                                                {"OBSERVACIONES", 54}};
  mat.header.enabled = true;
  mat.header.height = 7;
  mat.detail.height = 7;
  double x = 0;
  for (std::size_t i = 0; i < columnas.size(); ++i) {
    mat.header.AddLabel(QRectF(x + 1, 0, columnas[i].second - 2, 7), columnas[i].first).Bold();
    // The column rules the supplier writes between.
    if (i > 0) {
      mat.header.AddLine(QLineF(x, 0, x, 7));
      mat.detail.AddLine(QLineF(x, 0, x, 7));
    }
    x += columnas[i].second;
  }
  // These boxes repeat by hand the column positions, 1 in from each rule: the columns start at 0,
  // 36 and 106, so the values start at 1, 37 and 107. The remaining four columns get no value and
  // print blank.
  mat.detail.AddExpression(QRectF(1, 0, 34, 7), [linea](const RowView& v) { return linea(v).referencia; });
  mat.detail.AddExpression(QRectF(37, 0, 68, 7), [linea](const RowView& v) { return linea(v).articulo; });
  mat.detail.AddExpression(QRectF(107, 0, 26, 7), [linea](const RowView& v) {
    return TextoImporte(linea(v).cantidad);
  }).Align(kDerechaPedidos);
}

}  // namespace purchasing
