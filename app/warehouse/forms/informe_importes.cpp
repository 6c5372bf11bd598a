/*
 * Reads the amounts of a report row as currency and prints five running sums side by side on a
 * band.
 */
#include "app/warehouse/forms/informe_importes.h"

#include "app/warehouse/salidas.h"

namespace warehouse {

TCurrency ValorMoneda(const platform::report::RowView& fila, const char* campo) {
  const QVariant v = fila.Value(campo);
  // A field without a valid value counts as 0, so it adds nothing to the sums.
  return v.isValid() ? Moneda(v.toDouble()) : 0;
}

TSumasImportes SumasDeFila(const platform::report::RowView& fila) {
  TSumasImportes s;
  s.Importe = ValorMoneda(fila, "IMPORTE");
  s.Descuento = ValorMoneda(fila, "DESCUENTO");
  s.BaseImponible = ValorMoneda(fila, "BASE_IMPONIBLE");
  s.Impuestos = ValorMoneda(fila, "IMPUESTOS");
  s.Total = ValorMoneda(fila, "TOTAL");
  return s;
}

void ImprimirSumas(platform::report::Band& banda, const std::array<double, 5>& x, double ancho,
                   const TSumasImportes& s) {
  // Importe, Descuento, BaseImponible, Impuestos, Total: callers must give the positions in x in
  // this same order.
  const TCurrency* valores[] = {&s.Importe, &s.Descuento, &s.BaseImponible, &s.Impuestos, &s.Total};
  for (int i = 0; i < 5; ++i) {
    // The lambda keeps the address of the amount, not its value at layout time, which would still
    // be zero. The caller's sums must therefore outlive the band.
    banda.AddExpression(QRectF(x[i], 0, ancho, 6), [v = valores[i]](const platform::report::RowView&) {
           return TextoImporte(*v);
         }).Align(Qt::AlignRight | Qt::AlignVCenter);
  }
}

}  // namespace warehouse
