/*
 * Builds the three stock reports with one constructor, which chooses by the form name whether to
 * group by family, by supplier or not at all. The column table supplies the headings and cell
 * texts, and the position in the table fixes where a column prints. As rows print, each adds its
 * amounts to grupo_ and total_; the group footer prints the first and a hidden band then clears
 * it, while the summary prints the second. The callbacks hold this, so the object must outlive the
 * printing.
 */
#include "app/warehouse/forms/informe_stock_rep.h"

#include <array>

#include "app/warehouse/forms/informe_importes.h"
#include "app/warehouse/salidas.h"

namespace warehouse {

using calc::TTasas;
namespace {

using platform::report::Band;
using platform::report::RowView;

constexpr double kAncho = 18;  // mm a column: fifteen fit a landscape A4

struct TColumna {
  const char* titulo;
  // Takes the rates as an argument, so the table can be built without a report object.
  std::function<QString(const RowView&, const TTasas&)> texto;
  bool derecha;
};

// The returned function keeps the pointer, not a copy of the name, so campo must last as long as
// the report.
std::function<QString(const RowView&, const TTasas&)> Campo(const char* campo) {
  return [campo](const RowView& f, const TTasas&) { return f.Text(campo); };
}
std::function<QString(const RowView&, const TTasas&)> Importe(const char* campo) {
  return [campo](const RowView& f, const TTasas&) { return TextoImporte(ValorMoneda(f, campo)); };
}

// The order matters beyond the look of the page: kSumas relies on IMPORTE, DESCUENTO, B.
// IMPONIBLE, IMPUESTOS and TOTAL being at positions 5, 7, 8, 10 and 11. Inserting a column before
// any of them means changing kSumas too. The fifteen columns take 15 * 18 = 270 mm.
std::vector<TColumna> Columnas() {
  return {
      {"REFERENCIA", Campo("REFERENCIA"), false},
      {"ARTICULO", Campo("ARTICULO"), false},
      {"PROVEEDOR", Campo("S_PROVEEDOR"), false},
      {"CANTIDAD", Importe("CANTIDAD"), true},
      {"PRECIO", Importe("PRECIO"), true},
      {"IMPORTE", Importe("IMPORTE"), true},
      {"%/DESTO",
       [](const RowView& f, const TTasas& t) { return TextoImporte(t.Descuento(f.Value("TIPO_DESCUENTO").toInt())); },
       true},
      {"DESCUENTO", Importe("DESCUENTO"), true},
      {"B. IMPONIBLE", Importe("BASE_IMPONIBLE"), true},
      {"%/IMP.",
       [](const RowView& f, const TTasas& t) { return TextoImporte(t.Impuesto(f.Value("TIPO_IMPUESTO").toInt())); },
       true},
      {"IMPUESTOS", Importe("IMPUESTOS"), true},
      {"TOTAL", Importe("TOTAL"), true},
      {"STOCK MIN.", Importe("STOCK_MINIMO"), true},
      {"FECHA", Campo("FECHA_REV"), false},
      {"REVISADO", [](const RowView& f, const TTasas&) { return f.Value("REVISADO").toBool() ? "SI" : "NO"; }, false},
  };
}

// The columns of IMPORTE, DESCUENTO, BASE_IMPONIBLE, IMPUESTOS and TOTAL.
constexpr std::array<double, 5> kSumas = {5 * kAncho, 7 * kAncho, 8 * kAncho, 10 * kAncho, 11 * kAncho};

}  // namespace

TInformeStockRep::TInformeStockRep(const TInformeStock& informe, platform::report::RowSource& filas, TTasas tasas,
                                   std::function<platform::report::StandardPageData()> cabecera)
    : tasas_(std::move(tasas)) {
  report_.title = TituloInformeStock(informe);
  report_.page.orientation = QPageLayout::Landscape;
  report_.SetSource(&filas);
  platform::report::AddStandardPage(report_, std::move(cabecera), {22, 7, QStringLiteral("Pág. %1")});
  // Starts each printing from zero, so that a second run of the same report does not carry on from
  // the first one's sums.
  report_.before_print = [this](platform::report::Report&) { grupo_ = total_ = {}; };
  const std::vector<TColumna> columnas = Columnas();
  // A form name other than the two tested here gives the plain article report, with no groups.
  const bool por_familia = informe.formulario == "TFormListaStockRepFam";
  const bool agrupado = por_familia || informe.formulario == "TFormListaStockRepProv";
  // Without groups the headings go to the column header; with groups this is pointed at a band
  // under the group's caption instead, so they follow each family or supplier name.
  Band* titulos = &report_.ColumnHeader();
  if (agrupado) {
    const char* campo = por_familia ? "S_GRUPO" : "S_PROVEEDOR";
    platform::report::Group& grupo = report_.AddGroupByField(campo);
    grupo.header.AddLabel(QRectF(0, 0, 25, 6), por_familia ? "Familia:" : "Proveedor:").Bold();
    grupo.header.AddDataText(QRectF(25, 0, 120, 6), campo).Bold();
    titulos = &grupo.header.Child();
    // Four columns wide, 72 mm, so it ends before the first sum at 5 * 18 = 90 mm.
    grupo.footer.AddLabel(QRectF(0, 0, 4 * kAncho, 6), por_familia ? "Totales Familia:" : "Totales Proveedor:").Bold();
    ImprimirSumas(grupo.footer, kSumas, kAncho, grupo_);
    grupo.footer.Child().AddLabel(QRectF(0, 0, 1, 1), QString());
    // Runs after the footer above it has printed the sums, and clears them for the next group.
    // Returning false keeps this band from printing.
    grupo.footer.Child().before_print = [this](Band&, const RowView&) {
      grupo_ = {};
      return false;
    };
  }
  Band& detalle = report_.Detail();
  for (std::size_t i = 0; i < columnas.size(); ++i) {
    const QRectF caja(static_cast<double>(i) * kAncho, 0, kAncho, 6);
    const Qt::Alignment alineado = columnas[i].derecha ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    titulos->AddLabel(caja, columnas[i].titulo).Bold().Align(alineado);
    // Copies texto out of the local table, and reads tasas_ through this when the row prints.
    detalle.AddExpression(caja, [this, texto = columnas[i].texto](const RowView& f) { return texto(f, tasas_); })
        .Align(alineado);
  }
  // Adds up the row on its way to the paper, before the footers that print the sums.
  detalle.before_print = [this](Band&, const RowView& f) {
    const TSumasImportes linea = SumasDeFila(f);
    grupo_.Anadir(linea);
    total_.Anadir(linea);
    return true;
  };
  // The location line (not in the family report) and the notes line, each
  // only when it has something to say.
  const auto extras = [por_familia](const RowView& f) {
    // Gives up to two lines of text, or an empty string. The same function prints the band and
    // decides whether it shows, so the two cannot disagree.
    QStringList lineas;
    if (!por_familia && !f.Text("ESTANTERIA").isEmpty()) {
      // The four values go in one arg call, which replaces the markers in a single pass: a value
      // containing something like %2 is printed as it is.
      lineas << QString("Estantería: %1  Fila: %2  Columna: %3  Caja: %4")
                    .arg(f.Text("ESTANTERIA"), f.Text("FILA"), f.Text("COLUMNA"), f.Text("CAJA"));
    }
    if (!f.Text("OBSERVACIONES").isEmpty()) lineas << "Notas: " + f.Text("OBSERVACIONES");
    return lineas.join('\n');
  };
  Band& pie = detalle.Child();
  // The box is one line high, so it needs Stretch when both location and notes are present.
  pie.AddExpression(QRectF(0, 0, 250, 6), extras).Stretch();
  pie.before_print = [extras](Band&, const RowView& f) { return !extras(f).isEmpty(); };
  // In the grouped reports the grand totals print without a caption.
  report_.Summary().AddLabel(QRectF(0, 0, 4 * kAncho, 6), agrupado ? "" : "Totales Artículos:").Bold();
  ImprimirSumas(report_.Summary(), kSumas, kAncho, total_);
}

}  // namespace warehouse
