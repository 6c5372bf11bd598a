/*
 * Lays out two reports over a list of material lines that the report object keeps for itself. The
 * row source holds line positions and nothing else; the bands look each line up in lineas_ when
 * they print, so the constructors only place boxes and store closures. Totals go back to zero when
 * a run begins, grow as the detail rows print and are read by the summary band. The closures and
 * the source pointer refer to the object itself, so it must outlive any use of its report.
 */
#include "app/purchasing/forms/informe_conduce.h"

#include "app/warehouse/salidas.h"
#include "common/controles_fecha.h"

namespace purchasing {
namespace {

using platform::report::RowView;
using warehouse::TextoImporte;

// The rows carry the line's index; the texts come from the line itself.
platform::report::MemoryRows Indices(std::size_t n) {
  platform::report::MemoryRows filas({"I"});
  // The value stored is the line's position in the vector, so three lines give 0, 1 and 2, and an
  // empty list gives no rows.
  for (std::size_t i = 0; i < n; ++i) filas.AddRow({QVariant(static_cast<int>(i))});
  return filas;
}

}  // namespace

// filas_ is sized from the member lineas_, not from the parameter, which the move has already
// emptied; this needs lineas_ declared before filas_ in the class.
TInformeConduce::TInformeConduce(std::vector<TLineaConduce> lineas, TDatosConduce datos,
                                 std::function<platform::report::StandardPageData()> cabecera)
    : lineas_(std::move(lineas)), datos_(std::move(datos)), filas_(Indices(lineas_.size())) {
  report_.title = "Conduce de Repuestos";
  report_.page.orientation = QPageLayout::Landscape;
  report_.SetSource(&filas_);
  platform::report::AddStandardPage(report_, std::move(cabecera), {22, 7, QStringLiteral("Pág. %1")});
  // Without this reset, a second run of the same report would add its lines on top of the first
  // run's total.
  report_.before_print = [this](platform::report::Report&) { total_ = 0; };
  platform::report::Band& titulos = report_.ColumnHeader();
  titulos.height = 12;
  // The heading texts are fixed when the report is built. The company is cut to its first 30
  // characters; its box ends at 120, before the plate's at 130.
  titulos.AddLabel(QRectF(0, 0, 120, 6), "Repuestos enviados a: " + datos_.empresa.left(30)).Bold();
  titulos.AddLabel(QRectF(130, 0, 70, 6), "Matrícula: " + datos_.cabecera.matricula).Bold();
  titulos.AddLabel(QRectF(200, 0, 70, 6), "Código: " + datos_.cabecera.codigo).Bold();
  // Finds the line behind a printed row. The explicit return type keeps it a reference, where a
  // deduced one would copy the whole line for each field; at() throws on an index outside the
  // list.
  const auto linea = [this](const RowView& f) -> const TLineaConduce& { return lineas_.at(f.Value("I").toInt()); };
  platform::report::Band& detalle = report_.Detail();
  detalle.height = 18;
  struct TCampo {
    const char* titulo;
    std::function<QString(const TLineaConduce&)> texto;
  };
  const std::vector<TCampo> izquierda = {
      {"Fecha:", [](const TLineaConduce& l) { return common::TextoFecha(l.fecha); }},
      {"Artículo:", [](const TLineaConduce& l) { return l.articulo; }},
      {"Referencia:", [](const TLineaConduce& l) { return l.referencia; }},
      {"Tipo:", [](const TLineaConduce& l) { return l.tipo; }},
      {"Medida:", [](const TLineaConduce& l) { return l.medida; }},
      {"Proveedor:", [](const TLineaConduce& l) { return l.proveedor; }},
  };
  const std::vector<TCampo> cifras = {
      {"Cantidad:", [](const TLineaConduce& l) { return TextoImporte(l.cantidad); }},
      {"Precio:", [](const TLineaConduce& l) { return TextoImporte(l.precio); }},
      {"Importe:", [](const TLineaConduce& l) { return TextoImporte(l.importe); }},
      {"% Descto:", [](const TLineaConduce& l) { return TextoImporte(l.tipo_descuento); }},
      {"Descuento:", [](const TLineaConduce& l) { return TextoImporte(l.descuento); }},
      {"Base Imponible:", [](const TLineaConduce& l) { return TextoImporte(l.base_imponible); }},
      {"% Impuestos:", [](const TLineaConduce& l) { return TextoImporte(l.tipo_impuesto); }},
      {"Impuestos:", [](const TLineaConduce& l) { return TextoImporte(l.impuestos); }},
      {"Total", [](const TLineaConduce& l) { return TextoImporte(l.total); }},
  };
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  // Three fields to a row, in cells of 62 (20 for the title, 42 for the value): field 4,
  // "Medida:", falls in column 1 of row 1, at x = 62, y = 6.
  for (std::size_t i = 0; i < izquierda.size(); ++i) {
    const double x = static_cast<double>(i % 3) * 62, y = static_cast<double>(i / 3) * 6;
    detalle.AddLabel(QRectF(x, y, 20, 6), izquierda[i].titulo).Bold();
    // The closure takes its own copy of the text function, because the field table is local and is
    // gone by the time the report prints.
    detalle.AddExpression(QRectF(x + 20, y, 42, 6),
                          [linea, t = izquierda[i].texto](const RowView& f) { return t(linea(f)); });
  }
  // The figures start at 186, where the three text columns end (3 x 62), in a grid of three by
  // three: figure 5, "Base Imponible:", lands at x = 186 + 2 x 32 = 250, y = 6. The three rows of
  // 6 take up the band's height of 18.
  for (std::size_t i = 0; i < cifras.size(); ++i) {
    const double x = 186 + static_cast<double>(i % 3) * 32, y = static_cast<double>(i / 3) * 6;
    detalle.AddLabel(QRectF(x, y, 18, 6), cifras[i].titulo).Bold();
    detalle.AddExpression(QRectF(x + 14, y, 18, 6), [linea, t = cifras[i].texto](const RowView& f) {
             return t(linea(f));
           }).Align(derecha);
  }
  // The sum is taken here, as a row is about to print; returning true lets the band print.
  detalle.before_print = [this, linea](platform::report::Band&, const RowView& f) {
    total_ += linea(f).total;
    return true;
  };
  platform::report::Band& resumen = report_.Summary();
  resumen.height = 24;
  resumen.AddLabel(QRectF(186, 0, 40, 6), "Total Repuestos:").Bold();
  // The total is read when the summary prints, after the detail rows have added theirs; a label
  // would have frozen the value it had in the constructor.
  resumen.AddExpression(QRectF(226, 0, 40, 6), [this](const RowView&) { return TextoImporte(total_); }).Align(derecha);
  resumen.AddLabel(QRectF(0, 10, 40, 6), "Entregado por:").Bold();
  resumen.AddLabel(QRectF(40, 10, 100, 6), datos_.entregado.left(60));
  resumen.AddLabel(QRectF(140, 10, 40, 6), "Recibido por:").Bold();
  resumen.AddLabel(QRectF(180, 10, 100, 6), datos_.recibido.left(60));
}

// Like the delivery note, this depends on lineas_ being declared before filas_, and on the object
// staying where it is.
TInformeMaterialesAccidente::TInformeMaterialesAccidente(std::vector<TLineaConduce> lineas,
                                                         std::function<platform::report::StandardPageData()> cabecera)
    : lineas_(std::move(lineas)), filas_(Indices(lineas_.size())) {
  report_.title = "Materiales empleados en averías";
  report_.SetSource(&filas_);
  platform::report::AddStandardPage(report_, std::move(cabecera), {22, 7, QStringLiteral("Pág. %1")});
  report_.before_print = [this](platform::report::Report&) { totales_ = {}; };
  const auto linea = [this](const RowView& f) -> const TLineaConduce& { return lineas_.at(f.Value("I").toInt()); };
  struct TColumna {
    const char* titulo;
    double ancho;
    bool cifra;
    std::function<QString(const TLineaConduce&)> texto;
  };
  const std::vector<TColumna> columnas = {
      {"MATRÍCULA", 20, false, [](const TLineaConduce& l) { return l.matricula; }},
      {"MATERIAL", 40, false, [](const TLineaConduce& l) { return l.articulo; }},
      {"CANTIDAD", 16, true, [](const TLineaConduce& l) { return TextoImporte(l.cantidad); }},
      {"PRECIO", 16, true, [](const TLineaConduce& l) { return TextoImporte(l.precio); }},
      {"IMPUESTOS", 18, true, [](const TLineaConduce& l) { return TextoImporte(l.impuestos); }},
      {"IMPORTE", 18, true, [](const TLineaConduce& l) { return TextoImporte(l.total); }},
      {"FECHA", 18, false, [](const TLineaConduce& l) { return common::TextoFecha(l.fecha); }},
      {"REFERENCIA", 20, false, [](const TLineaConduce& l) { return l.referencia; }},
      {"NOTAS", 24, false, [](const TLineaConduce& l) { return l.notas; }},
  };
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  double x = 0, x_impuestos = 0, x_importe = 0;
  // Titles and values share one box per column, so a change of width in the table moves both. The
  // widths add up to 190.
  for (const TColumna& c : columnas) {
    const QRectF caja(x, 0, c.ancho, 6);
    auto& titulo = report_.ColumnHeader().AddLabel(caja, c.titulo).Bold();
    auto& dato = report_.Detail().AddExpression(caja, [linea, t = c.texto](const RowView& f) { return t(linea(f)); });
    if (c.cifra) {
      titulo.Align(derecha);
      dato.Align(derecha);
    }
    // Remembers where the two summed columns start, so that their totals line up under them: 92
    // for the tax and 110 for the amount. The comparison is by content through string_view; == on
    // the bare pointers would compare addresses.
    if (std::string_view(c.titulo) == "IMPUESTOS") x_impuestos = x;
    if (std::string_view(c.titulo) == "IMPORTE") x_importe = x;
    x += c.ancho;
  }
  // The "IMPORTE" column shows the line's total field, not its importe, so total is what has to be
  // summed here for the foot to agree with the column.
  report_.Detail().before_print = [this, linea](platform::report::Band&, const RowView& f) {
    totales_.impuestos += linea(f).impuestos;
    totales_.total += linea(f).total;
    return true;
  };
  platform::report::Band& resumen = report_.Summary();
  resumen.AddLabel(QRectF(0, 0, 40, 6), "Totales").Bold();
  // The width 18 repeats that of the two columns in the table above; change them together or the
  // right-aligned totals no longer match.
  resumen.AddExpression(QRectF(x_impuestos, 0, 18, 6), [this](const RowView&) {
           return TextoImporte(totales_.impuestos);
         }).Align(derecha);
  resumen.AddExpression(QRectF(x_importe, 0, 18, 6), [this](const RowView&) {
           return TextoImporte(totales_.total);
         }).Align(derecha);
}

}  // namespace purchasing
