/*
 * Lays out the minimum-stock list with two nested groups, family outside and article inside. One
 * column table yields both the headings, placed in the article's group header, and the one or two
 * lines of each detail cell. Nothing here sorts: the rows must arrive with families, and articles
 * within them, already together, or the group headers would repeat. The row source is only
 * referred to and has to outlive the report.
 */
#include "app/warehouse/forms/informe_stock_min_rep.h"

#include "app/warehouse/forms/informe_importes.h"
#include "app/warehouse/salidas.h"

namespace warehouse {

using platform::report::RowView;

TInformeStockMinRep::TInformeStockMinRep(platform::report::RowSource& filas,
                                         std::function<platform::report::StandardPageData()> cabecera) {
  report_.title = "Stock Mínimo de Repuestos";
  report_.page.orientation = QPageLayout::Landscape;
  report_.SetSource(&filas);
  platform::report::AddStandardPage(report_, std::move(cabecera), {22, 7, QStringLiteral("Pág. %1")});
  platform::report::Group& familia = report_.AddGroupByField("S_GRUPO");
  familia.header.AddExpression(QRectF(0, 0, 200, 6), [](const RowView& f) { return "Familia " + f.Text("S_GRUPO"); })
      .Bold();
  platform::report::Group& articulo = report_.AddGroupByField("ARTICULO");
  struct TColumna {
    const char* titulo;
    double x, ancho;
    // Field of the upper line, which each column has.
    const char* arriba;
    // Field of the lower line, or null when the column has just one.
    const char* abajo;
    // Marks a quantity: it is formatted like an amount, and its title and value are aligned to the
    // right.
    bool cifra;
  };
  const TColumna columnas[] = {
      {"REFERENCIA / ARTICULO", 0, 70, "REFERENCIA", "ARTICULO", false},
      {"TIPO / MEDIDA", 70, 45, "TIPO", "MEDIDA", false},
      {"MARCA / MODELO", 115, 45, "MARCA", "MODELO", false},
      {"PROVEEDOR", 160, 55, "S_PROVEEDOR", nullptr, false},
      {"EXISTENCIAS", 215, 30, "CANTIDAD", nullptr, true},
      {"STOCK MIN.", 245, 30, "STOCK_MINIMO", nullptr, true},
  };
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  platform::report::Band& detalle = report_.Detail();
  detalle.height = 12;
  for (const TColumna& c : columnas) {
    auto& titulo = articulo.header.AddLabel(QRectF(c.x, 0, c.ancho, 6), c.titulo).Bold();
    const QString arriba = c.arriba;
    // The captures are copies, since the callback runs when the report prints, after this
    // constructor and its column table are gone.
    auto& dato = detalle.AddExpression(QRectF(c.x, 0, c.ancho, 6), [arriba, cifra = c.cifra](const RowView& f) {
      return cifra ? TextoImporte(ValorMoneda(f, arriba.toUtf8().constData())) : f.Text(arriba);
    });
    if (c.cifra) {
      titulo.Align(derecha);
      dato.Align(derecha);
    }
    if (c.abajo != nullptr) {
      const QString abajo = c.abajo;
      detalle.AddExpression(QRectF(c.x, 6, c.ancho, 6), [abajo](const RowView& f) { return f.Text(abajo); });
    }
  }
  platform::report::Band& notas = detalle.Child();
  notas.AddLabel(QRectF(0, 0, 30, 6), "Observaciones").Bold();
  notas.AddExpression(QRectF(30, 0, 245, 6), [](const RowView& f) { return f.Text("OBSERVACIONES"); });
  // Notes made only of blanks count as none, so the caption does not print alone.
  notas.before_print = [](platform::report::Band&, const RowView& f) {
    return !f.Text("OBSERVACIONES").trimmed().isEmpty();
  };
}

}  // namespace warehouse
