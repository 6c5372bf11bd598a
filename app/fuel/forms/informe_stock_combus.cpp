/*
 * Prints the fuel stock, one row per DepoCombus record in code order, with a grand total. The
 * F_Cantidad setting is read once and decides the columns and the amount field. While printing,
 * the detail band adds that field to total_, which the summary shows at the end, so the column and
 * the total must use the same field.
 */
#include "app/fuel/forms/informe_stock_combus.h"

#include "app/calc/calc_datos.h"
#include "common/controles_fecha.h"
#include "common/vista_previa.h"
#include "platform/binding/dataset_rows.h"

namespace fuel {

using platform::report::RowView;

TInformeStockCombus::TInformeStockCombus(const calc::CalcContext& ctx,
                                         std::function<platform::report::StandardPageData()> cabecera) {
  const bool por_cantidad = ctx.Config().F_Cantidad;
  // The query computes quantity times price in both modes, so 100 at 1.25 arrives as an I_Importe
  // of 125; only quantity mode reads it.
  Abrir(std::make_unique<calc::TConsulta>(
            ctx, calc::TBase::Principal,
            std::initializer_list<std::string_view>{
                "Select Codigo, Deposito, Cantidad, Precio, Importe_Moneda, Cantidad * Precio as I_Importe",
                "Into Memory BdListaStock From DepoCombus", "Order By Codigo"}),
        "Stock de Combustible", std::move(cabecera));
  // Each run starts from zero, otherwise a repeated print would double the total.
  report_.before_print = [this](platform::report::Report&) { total_ = 0; };
  const auto numero = [](const char* campo, int decimales) {
    // The lambda keeps the pointer, not the text, so `campo` must outlive the report; the string
    // literals passed below do.
    return [campo, decimales](const RowView& f) {
      return common::FormatearNumero(f.Value(campo).toDouble(), decimales);
    };
  };
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  platform::report::Band& columnas = report_.ColumnHeader();
  columnas.height = 7;
  columnas.AddLabel(QRectF(0, 0, 70, 6), "COMBUSTIBLE").Bold();
  platform::report::Band& detalle = report_.Detail();
  detalle.height = 6;
  const char* campo_importe = por_cantidad ? "I_Importe" : "Importe_Moneda";
  detalle.before_print = [this, campo_importe](platform::report::Band&, const RowView& f) {
    total_ += f.Value(campo_importe).toDouble();
    return true;
  };
  detalle.AddExpression(QRectF(0, 0, 70, 6), [](const RowView& f) { return f.Text("Deposito"); });
  platform::report::Band& resumen = report_.Summary();
  resumen.height = 8;
  if (por_cantidad) {
    columnas.AddLabel(QRectF(70, 0, 35, 6), "CANTIDAD").Bold().Align(derecha);
    columnas.AddLabel(QRectF(105, 0, 35, 6), "PRECIO").Bold().Align(derecha);
    columnas.AddLabel(QRectF(140, 0, 40, 6), "IMPORTE").Bold().Align(derecha);
    detalle.AddExpression(QRectF(70, 0, 35, 6), numero("Cantidad", 3)).Align(derecha);
    detalle.AddExpression(QRectF(105, 0, 35, 6), numero("Precio", 6)).Align(derecha);
    detalle.AddExpression(QRectF(140, 0, 40, 6), numero("I_Importe", 3)).Align(derecha);
  } else {
    columnas.AddLabel(QRectF(70, 0, 40, 6), "IMPORTE").Bold().Align(derecha);
    detalle.AddExpression(QRectF(70, 0, 40, 6), numero("Importe_Moneda", 3)).Align(derecha);
  }
  // The cell runs from 70 to 180, so the total ends flush with the amount column of quantity mode
  // (140 + 40).
  resumen
      .AddExpression(QRectF(70, 1, 110, 6),
                     [this](const RowView&) { return "Importe Total " + common::FormatearNumero(total_, 3); })
      .Bold()
      .Align(derecha);
}

}  // namespace fuel
