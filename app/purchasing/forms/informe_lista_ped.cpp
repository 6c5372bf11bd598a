/*
 * Prints material orders as groups, with a detail row per order line and a nested list of that
 * line's receptions. The main source is flat, one row per line with the positions of order and
 * line, and the group breaks when the order changes. The receptions share a single small source
 * that is refilled for each line; its rows carry only their own position, so pedido_ and linea_
 * tell which line they belong to.
 */
#include "app/purchasing/forms/informe_lista_ped.h"

#include "common/controles_fecha.h"

namespace purchasing {

using platform::report::Band;
using platform::report::RowView;
using warehouse::TextoImporte;

TInformeListaPed::TInformeListaPed(std::vector<TPedidoMaterialListado> pedidos,
                                   std::function<platform::report::StandardPageData()> cabecera)
    : pedidos_(std::move(pedidos)), filas_({"P", "L"}), recepciones_({"I"}) {
  for (std::size_t p = 0; p < pedidos_.size(); ++p) {
    // Two orders with 2 and 1 lines give the rows (0,0), (0,1) and (1,0). An order with no lines
    // adds no row, so it does not appear in the list.
    for (std::size_t l = 0; l < pedidos_[p].lineas.size(); ++l) filas_.AddRow({QVariant(int(p)), QVariant(int(l))});
  }
  report_.title = "Listado de Pedidos";
  report_.SetSource(&filas_);
  platform::report::AddStandardPage(report_, std::move(cabecera), {22, 7, QStringLiteral("Pág. %1")});
  const auto pedido = [this](const RowView& f) -> const TPedidoMaterialListado& {
    return pedidos_.at(f.Value("P").toInt());
  };
  const auto linea = [this](const RowView& f) -> const TLineaMaterialListada& {
    return pedidos_.at(f.Value("P").toInt()).lineas.at(f.Value("L").toInt());
  };
  // Grouping goes by the order's position and not by its number, so two entries with the same
  // number would still print apart.
  platform::report::Group& grupo = report_.AddGroup("Pedido", [](const RowView& f) { return f.Value("P").toString(); });
  grupo.header.height = 14;
  grupo.header.AddLabel(QRectF(0, 0, 22, 6), "Pedido Nº:").Bold();
  grupo.header.AddExpression(QRectF(22, 0, 20, 6), [pedido](const RowView& f) { return QString::number(pedido(f).numero); });
  grupo.header.AddLabel(QRectF(45, 0, 14, 6), "Fecha:").Bold();
  grupo.header.AddExpression(QRectF(59, 0, 24, 6), [pedido](const RowView& f) { return common::TextoFecha(pedido(f).fecha); });
  grupo.header.AddLabel(QRectF(86, 0, 20, 6), "Matricula:").Bold();
  grupo.header.AddExpression(QRectF(106, 0, 30, 6), [pedido](const RowView& f) { return pedido(f).matricula; });
  grupo.header.AddLabel(QRectF(140, 0, 16, 6), "Estado:").Bold();
  // Any state other than "C" prints as "Pendiente", an empty one included.
  grupo.header.AddExpression(QRectF(156, 0, 30, 6), [pedido](const RowView& f) {
    return pedido(f).estado == "C" ? QString("Cerrado") : QString("Pendiente");
  });
  const std::vector<std::pair<const char*, double>> titulos = {
      {"REFERENCIA", 30}, {"MATERIAL", 70}, {"CANT. PEDIDA", 28}, {"CANT. RECIBIDA", 30}, {"RESTO", 26}};
  double x = 0;
  // The titles sit at y = 8, under the order's data, and start at 0, 30, 100, 128 and 158. The
  // detail boxes below repeat these positions by hand, so both must change together.
  for (const auto& [t, ancho] : titulos) {
    grupo.header.AddLabel(QRectF(x, 8, ancho, 6), t).Bold();
    x += ancho;
  }
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  Band& detalle = report_.Detail();
  detalle.height = 6;
  detalle.AddExpression(QRectF(0, 0, 30, 6), [linea](const RowView& f) { return linea(f).referencia; });
  detalle.AddExpression(QRectF(30, 0, 70, 6), [linea](const RowView& f) { return linea(f).material; });
  detalle.AddExpression(QRectF(100, 0, 28, 6), [linea](const RowView& f) { return TextoImporte(linea(f).pedida); })
      .Align(derecha);
  detalle.AddExpression(QRectF(128, 0, 30, 6), [linea](const RowView& f) { return TextoImporte(linea(f).recibida); })
      .Align(derecha);
  // The remainder is worked out here: 10 ordered and 4 received print 6. It is not held at zero,
  // so receiving more than was ordered prints a negative figure.
  detalle.AddExpression(QRectF(158, 0, 26, 6), [linea](const RowView& f) {
           return TextoImporte(linea(f).pedida - linea(f).recibida);
         }).Align(derecha);
  detalle.before_print = [this](Band&, const RowView& f) {
    pedido_ = f.Value("P").toInt();
    linea_ = f.Value("L").toInt();
    return true;
  };
  Band& notas = detalle.Child();
  notas.height = 6;
  notas.AddExpression(QRectF(30, 0, 150, 6), [linea](const RowView& f) { return linea(f).notas; });
  notas.before_print = [linea](Band&, const RowView& f) { return !linea(f).notas.isEmpty(); };
  // Refills the shared source from the main row, whose fields are "P" and "L". The two positions
  // must be set before any reception is looked up, and without the Clear the receptions of the
  // previous line would stay in the list.
  platform::report::SubDetail& rec = report_.AddSubDetail("Recepciones", &recepciones_, [this](const RowView& f) {
    pedido_ = f.Value("P").toInt();
    linea_ = f.Value("L").toInt();
    recepciones_.Clear();
    const auto& l = pedidos_.at(pedido_).lineas.at(linea_);
    for (std::size_t i = 0; i < l.recepciones.size(); ++i) recepciones_.AddRow({QVariant(int(i))});
  });
  rec.header.enabled = true;
  rec.header.height = 6;
  rec.header.AddLabel(QRectF(30, 0, 60, 6), "MATERIAL RECEPCIONADO").Bold();
  rec.header.AddLabel(QRectF(100, 0, 28, 6), "FECHA").Bold();
  rec.header.AddLabel(QRectF(128, 0, 30, 6), "CANTIDAD").Bold();
  rec.detail.height = 6;
  // Here "I" is the position of the reception within the line held in pedido_ and linea_, as the
  // row itself does not say which line it is.
  const auto recepcion = [this](const RowView& f) -> const TRecepcionMaterialListada& {
    return pedidos_.at(pedido_).lineas.at(linea_).recepciones.at(f.Value("I").toInt());
  };
  rec.detail.AddExpression(QRectF(100, 0, 28, 6), [recepcion](const RowView& f) {
    return common::TextoFecha(recepcion(f).fecha);
  });
  // Same box as "CANT. RECIBIDA", so the quantities of the receptions stand under the line's
  // received figure.
  rec.detail.AddExpression(QRectF(128, 0, 30, 6), [recepcion](const RowView& f) {
           return TextoImporte(recepcion(f).cantidad);
         }).Align(derecha);
}

}  // namespace purchasing
