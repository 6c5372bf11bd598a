/*
 * Builds the landscape report of stock regularisations entirely in the constructor, from one table
 * of columns that gives the titles, widths and cell texts. The running left edges computed from
 * the widths place both the headings and the details, and later the totals. While the report
 * prints, each detail row is added to total_, which the summary reads at the end. The callbacks
 * hold this, so the object must stay where it is and outlive the printing.
 */
#include "app/warehouse/forms/informe_regularizacion_rep.h"

#include <algorithm>
#include <array>

#include "app/warehouse/forms/informe_importes.h"
#include "app/warehouse/salidas.h"

namespace warehouse {

using calc::TTasas;
namespace {

using platform::report::RowView;

// The landscape page's 277 mm: the first column (date / ref. / art. /
// prov.) and the amounts, each at least as wide as its bold title.
constexpr double kDescripcion = 48;  // mm

// One amount column; its title goes to the column header and its text to the detail band, both in
// the same box.
struct TColumna {
  const char* titulo;
  double ancho;  // mm
  // Gets the rates at print time, so that the columns printing a percentage can turn the row's
  // code into it.
  std::function<QString(const RowView&, const TTasas&)> texto;
};

// Keeps only the pointer to the field name, so campo must be something lasting, such as a string
// literal.
std::function<QString(const RowView&, const TTasas&)> Importe(const char* campo) {
  return [campo](const RowView& f, const TTasas&) { return TextoImporte(ValorMoneda(f, campo)); };
}

}  // namespace

// The rates are moved into the object, but filas is only referred to: the caller has to keep the
// row source alive as long as the report is used.
TInformeRegularizacionRep::TInformeRegularizacionRep(platform::report::RowSource& filas, TTasas tasas,
                                                     std::function<platform::report::StandardPageData()> cabecera)
    : tasas_(std::move(tasas)) {
  report_.title = "Regularización Stock de Repuestos";
  report_.page.orientation = QPageLayout::Landscape;
  report_.SetSource(&filas);
  platform::report::AddStandardPage(report_, std::move(cabecera), {22, 7, QStringLiteral("Pág. %1")});
  report_.before_print = [this](platform::report::Report&) { total_ = {}; };
  // The widths add up to 228.9 mm, which with the 48 mm of the first column makes 276.9 of the 277
  // available. A wider column must take its space from another.
  const std::vector<TColumna> columnas = {
      {"CANTIDAD ANT.", 28, Importe("CANTIDAD_ANT")},
      {"CANTIDAD ACT.", 28, Importe("CANTIDAD")},
      {"DIFERENCIA", 22, Importe("DIFERENCIA")},
      {"PRECIO", 16, Importe("PRECIO")},
      {"IMPORTE", 18, Importe("IMPORTE")},
      {"% DESCTO.", 20.5,
       [](const RowView& f, const TTasas& t) { return TextoImporte(t.Descuento(f.Value("TIPO_DESCUENTO").toInt())); }},
      {"DESCUENTO", 22.2, Importe("DESCUENTO")},
      {"BASE IMPO.", 21.4, Importe("BASE_IMPONIBLE")},
      {"% IMPU.", 15.5,
       [](const RowView& f, const TTasas& t) { return TextoImporte(t.Impuesto(f.Value("TIPO_IMPUESTO").toInt())); }},
      {"IMPUESTOS", 21.3, Importe("IMPUESTOS")},
      {"TOTAL", 16, Importe("TOTAL")},
  };
  std::vector<double> izquierda;  // each column's left edge
  // x runs along the page: 48 for the first amount, then 48 + 28 = 76, then 104 and so on.
  for (double x = kDescripcion; const TColumna& c : columnas) {
    izquierda.push_back(x);
    x += c.ancho;
  }
  platform::report::Band& titulos = report_.ColumnHeader();
  platform::report::Band& detalle = report_.Detail();
  titulos.AddLabel(QRectF(0, 0, kDescripcion, 6), "FECHA / REF. / ART. / PROV.").Bold();
  // Two lines of 6 mm: date and reference above, article and supplier below. The amounts share the
  // upper one.
  detalle.height = 12;
  detalle.AddExpression(QRectF(0, 0, kDescripcion, 6), [](const RowView& f) {
    return f.Text("FECHA_REV") + " " + f.Text("REFERENCIA");
  });
  detalle.AddExpression(QRectF(0, 6, kDescripcion, 6), [](const RowView& f) {
    return f.Text("ARTICULO") + " / " + f.Text("S_PROVEEDOR");
  });
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  for (std::size_t i = 0; i < columnas.size(); ++i) {
    const QRectF caja(izquierda[i], 0, columnas[i].ancho, 6);
    titulos.AddLabel(caja, columnas[i].titulo).Bold().Align(derecha);
    // texto is copied into the lambda because columnas is a local of the constructor, while the
    // rates are reached through this.
    detalle.AddExpression(caja, [this, texto = columnas[i].texto](const RowView& f) { return texto(f, tasas_); })
        .Align(derecha);
  }
  detalle.before_print = [this](platform::report::Band&, const RowView& f) {
    total_.Anadir(SumasDeFila(f));
    return true;
  };
  // The sums right-aligned under their columns, in the narrowest one's width.
  constexpr std::array<int, 5> kSumadas = {4, 6, 7, 9, 10};
  // The narrowest of the five is TOTAL, at 16 mm. ImprimirSumas takes a single width for all the
  // sums.
  double ancho = columnas[kSumadas[0]].ancho;
  for (int c : kSumadas) ancho = std::min(ancho, columnas[c].ancho);
  std::array<double, 5> x{};
  // Moves each box so that its right edge meets its column's: IMPORTE starts at 142 and is 18
  // wide, so its sum starts at 142 + 18 - 16 = 144.
  for (std::size_t k = 0; k < kSumadas.size(); ++k) x[k] = izquierda[kSumadas[k]] + columnas[kSumadas[k]].ancho - ancho;
  report_.Summary().AddLabel(QRectF(0, 0, kDescripcion, 6), "Totales:").Bold();
  ImprimirSumas(report_.Summary(), x, ancho, total_);
}

}  // namespace warehouse
