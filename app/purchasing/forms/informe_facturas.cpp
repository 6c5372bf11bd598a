/*
 * Prints a table of invoices with an optional second row for the partial amounts, an optional row
 * of notes and a closing row of sums. One column table drives the whole layout: from it come the
 * titles, the values, the partial values and the place of each sum. The bands hold closures that
 * find the invoice by its position in facturas_, so the object must outlive any use of its report.
 * The sums are cleared when a run begins and grow as the detail rows print.
 */
#include "app/purchasing/forms/informe_facturas.h"

#include "common/controles_fecha.h"

namespace purchasing {

using platform::report::Band;
using platform::report::RowView;
using warehouse::TextoImporte;

TInformeFacturas::TInformeFacturas(std::vector<TFacturaListada> facturas,
                                   std::function<platform::report::StandardPageData()> cabecera)
    : facturas_(std::move(facturas)), filas_({"I"}) {
  // The loop reads the member facturas_, since the parameter is empty after the move.
  for (std::size_t i = 0; i < facturas_.size(); ++i) filas_.AddRow({QVariant(int(i))});
  report_.title = "Listado de Facturas";
  report_.page.orientation = QPageLayout::Landscape;
  report_.SetSource(&filas_);
  platform::report::AddStandardPage(report_, std::move(cabecera), {22, 7, QStringLiteral("Pág. %1")});
  // Starts the five sums again for each run, so that printing twice does not double them.
  report_.before_print = [this](platform::report::Report&) { sumas_ = {}; };
  const auto f = [this](const RowView& v) -> const TFacturaListada& { return facturas_.at(v.Value("I").toInt()); };
  struct TCol {
    const char* titulo;
    double ancho;
    bool cifra;
    std::function<QString(const TFacturaListada&)> texto;
    // Empty by default, so the text columns can leave it out; the layout loop tests it to know
    // whether the column has a partial value.
    std::function<QString(const TFacturaListada&)> parcial = {};
  };
  // Makes the partial text function for one money field, chosen by member pointer. An invoice with
  // no partial side gives an empty text, which also avoids reading an optional that holds nothing.
  const auto par = [](TCurrency TLineMoney::*campo) {
    return [campo](const TFacturaListada& x) { return x.parcial ? TextoImporte((*x.parcial).*campo) : QString(); };
  };
  // The widths add up to 277, the width of the landscape page; widening one column means taking
  // the same from another.
  const std::vector<TCol> cols = {
      {"NUM. FACTURA", 27.5, false, [](const TFacturaListada& x) { return x.numero; }},
      {"FECHA", 20, false, [](const TFacturaListada& x) { return common::TextoFecha(x.fecha); }},
      {"PROVEEDOR/TALLER", 40, false, [](const TFacturaListada& x) { return x.emisor; }},
      {"IMPORTE", 20, true, [](const TFacturaListada& x) { return TextoImporte(x.total.Importe); },
       par(&TLineMoney::Importe)},
      {"%/DESTO", 17, true, [](const TFacturaListada& x) { return TextoImporte(x.tasa_descuento); },
       [](const TFacturaListada& x) { return x.parcial ? TextoImporte(x.tasa_descto_par) : QString(); }},
      {"DESCUENTO", 22, true, [](const TFacturaListada& x) { return TextoImporte(x.total.Descuento); },
       par(&TLineMoney::Descuento)},
      {"B. IMPONIBLE", 25, true, [](const TFacturaListada& x) { return TextoImporte(x.total.BaseImponible); },
       par(&TLineMoney::BaseImponible)},
      {"%/IMPUESTOS", 26, true, [](const TFacturaListada& x) { return TextoImporte(x.tasa_impuesto); },
       [](const TFacturaListada& x) { return x.parcial ? TextoImporte(x.tasa_impu_par) : QString(); }},
      {"IMPUESTOS", 22, true, [](const TFacturaListada& x) { return TextoImporte(x.total.Impuestos); },
       par(&TLineMoney::Impuestos)},
      {"TOTAL", 20, true, [](const TFacturaListada& x) { return TextoImporte(x.total.Total); }, par(&TLineMoney::Total)},
      {"IMPUTADA", 19.5, false, [](const TFacturaListada& x) { return x.imputada; }},
      {"TIPO", 18, false, [](const TFacturaListada& x) { return x.tipo; }},
  };
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  Band& titulos = report_.ColumnHeader();
  titulos.height = 6;
  Band& detalle = report_.Detail();
  detalle.height = 6;
  // The partial amounts hang under the invoice's row and the notes under the partial amounts,
  // which sets their order on paper; each of the two bands decides for itself whether it has
  // something to print.
  Band& parcial = detalle.Child();
  parcial.height = 6;
  parcial.before_print = [f](Band&, const RowView& v) { return f(v).parcial.has_value(); };
  Band& notas = parcial.Child();
  notas.height = 6;
  notas.AddLabel(QRectF(0, 0, 20, 6), "Notas:").Bold();
  notas.AddExpression(QRectF(20, 0, 240, 6), [f](const RowView& v) { return f(v).notas; });
  notas.before_print = [f](Band&, const RowView& v) { return !f(v).notas.isEmpty(); };
  Band& resumen = report_.Summary();
  resumen.height = 8;
  resumen.AddLabel(QRectF(0, 1, 60, 6), "Totales Facturas:").Bold();
  double x = 0;
  for (const TCol& c : cols) {
    auto& t = titulos.AddLabel(QRectF(x, 0, c.ancho, 6), c.titulo).Bold();
    // The text function is copied into the closure because the column table does not outlive the
    // constructor.
    auto& d = detalle.AddExpression(QRectF(x, 0, c.ancho, 6), [f, t = c.texto](const RowView& v) { return t(f(v)); });
    if (c.parcial) {
      parcial.AddExpression(QRectF(x, 0, c.ancho, 6), [f, t = c.parcial](const RowView& v) { return t(f(v)); })
          .Align(derecha);
    }
    if (c.cifra) {
      t.Align(derecha);
      d.Align(derecha);
    }
    const std::string_view titulo = c.titulo;
    // Picks the field to sum by the exact title, so renaming a title here means renaming it in the
    // table too, or the column loses its sum. The two rate columns match none of these
    // ("%/IMPUESTOS" is not "IMPUESTOS") and get no sum.
    TCurrency TLineMoney::*suma = titulo == "IMPORTE"        ? &TLineMoney::Importe
                                  : titulo == "DESCUENTO"    ? &TLineMoney::Descuento
                                  : titulo == "B. IMPONIBLE" ? &TLineMoney::BaseImponible
                                  : titulo == "IMPUESTOS"    ? &TLineMoney::Impuestos
                                  : titulo == "TOTAL"        ? &TLineMoney::Total
                                                             : nullptr;
    if (suma != nullptr) {
      // Placed at the column's own x and width: the sum of "IMPORTE" goes at 87.5 (27.5 + 20 +
      // 40), clear of the caption, which ends at 60.
      resumen.AddExpression(QRectF(x, 1, c.ancho, 6), [this, suma](const RowView&) {
               return TextoImporte(sumas_.*suma);
             }).Bold().Align(derecha);
    }
    x += c.ancho;
  }
  // Adds the total side of the invoice and leaves the partial side out: an invoice of 100 with a
  // partial amount of 40 adds 100.
  detalle.before_print = [this, f](Band&, const RowView& v) {
    const TLineMoney& t = f(v).total;
    sumas_.Importe += t.Importe;
    sumas_.Descuento += t.Descuento;
    sumas_.BaseImponible += t.BaseImponible;
    sumas_.Impuestos += t.Impuestos;
    sumas_.Total += t.Total;
    return true;
  };
}

}  // namespace purchasing
