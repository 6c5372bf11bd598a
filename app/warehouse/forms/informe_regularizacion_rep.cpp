#include "app/warehouse/forms/informe_regularizacion_rep.h"

#include "app/warehouse/forms/informe_importes.h"
#include "app/warehouse/salidas.h"

namespace warehouse {
namespace {

using platform::report::RowView;

constexpr double kAncho = 19;      // mm an amount column
constexpr double kDescripcion = 60;  // mm the first column (date / ref. / art. / prov.)

struct TColumna {
  const char* titulo;
  std::function<QString(const RowView&, const TTasas&)> texto;
};

std::function<QString(const RowView&, const TTasas&)> Importe(const char* campo) {
  return [campo](const RowView& f, const TTasas&) { return TextoImporte(ValorMoneda(f, campo)); };
}

}  // namespace

TInformeRegularizacionRep::TInformeRegularizacionRep(platform::report::RowSource& filas, TTasas tasas,
                                                     std::function<platform::report::StandardPageData()> cabecera)
    : tasas_(std::move(tasas)) {
  report_.title = "Regularización Stock de Repuestos";
  report_.page.orientation = QPageLayout::Landscape;
  report_.SetSource(&filas);
  platform::report::AddStandardPage(report_, std::move(cabecera), {22, 7, QStringLiteral("Pág. %1")});
  report_.before_print = [this](platform::report::Report&) { total_ = {}; };
  const std::vector<TColumna> columnas = {
      {"CANTIDAD ANT.", Importe("CANTIDAD_ANT")},
      {"CANTIDAD ACT.", Importe("CANTIDAD")},
      {"DIFERENCIA", Importe("DIFERENCIA")},
      {"PRECIO", Importe("PRECIO")},
      {"IMPORTE", Importe("IMPORTE")},
      {"% DESCTO.",
       [](const RowView& f, const TTasas& t) { return TextoImporte(t.Descuento(f.Value("TIPO_DESCUENTO").toInt())); }},
      {"DESCUENTO", Importe("DESCUENTO")},
      {"BASE IMPO.", Importe("BASE_IMPONIBLE")},
      {"% IMPU.",
       [](const RowView& f, const TTasas& t) { return TextoImporte(t.Impuesto(f.Value("TIPO_IMPUESTO").toInt())); }},
      {"IMPUESTOS", Importe("IMPUESTOS")},
      {"TOTAL", Importe("TOTAL")},
  };
  platform::report::Band& titulos = report_.ColumnHeader();
  platform::report::Band& detalle = report_.Detail();
  titulos.AddLabel(QRectF(0, 0, kDescripcion, 6), "FECHA / REF. / ART. / PROV.").Bold();
  detalle.height = 12;
  detalle.AddExpression(QRectF(0, 0, kDescripcion, 6), [](const RowView& f) {
    return f.Text("FECHA_REV") + " " + f.Text("REFERENCIA");
  });
  detalle.AddExpression(QRectF(0, 6, kDescripcion, 6), [](const RowView& f) {
    return f.Text("ARTICULO") + " / " + f.Text("S_PROVEEDOR");
  });
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  for (std::size_t i = 0; i < columnas.size(); ++i) {
    const QRectF caja(kDescripcion + static_cast<double>(i) * kAncho, 0, kAncho, 6);
    titulos.AddLabel(caja, columnas[i].titulo).Bold().Align(derecha);
    detalle.AddExpression(caja, [this, texto = columnas[i].texto](const RowView& f) { return texto(f, tasas_); })
        .Align(derecha);
  }
  detalle.before_print = [this](platform::report::Band&, const RowView& f) {
    total_.Anadir(SumasDeFila(f));
    return true;
  };
  const auto x = [](int columna) { return kDescripcion + columna * kAncho; };
  report_.Summary().AddLabel(QRectF(0, 0, kDescripcion, 6), "Totales:").Bold();
  ImprimirSumas(report_.Summary(), {x(4), x(6), x(7), x(9), x(10)}, kAncho, total_);
}

}  // namespace warehouse
