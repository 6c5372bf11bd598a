/*
 * Works out the invoice's total side first and adds the partial side and the difference only when
 * their conditions hold, using nothing but its arguments.
 */
#include "app/purchasing/importes_factura.h"

namespace purchasing {

TImportesFactura CalcularFactura(TCurrency importe, const TTasasFactura& tasas, bool imputada, bool parcial,
                                 std::optional<TCurrency> importe_par, const TTasasFactura& tasas_par) {
  TImportesFactura r;
  r.total = warehouse::LineMoney(importe, tasas.descuento, tasas.impuesto);
  if (!imputada || !parcial || !importe_par || *importe_par == 0) return r;
  r.parcial = warehouse::LineMoney(*importe_par, tasas_par.descuento, tasas_par.impuesto);
  const TCurrency total_par = r.parcial->Total;
  // A total of 100 against a partial total of -30 gives 70, the same as against 30.
  if (total_par != 0) r.diferencia = r.total.Total - (total_par < 0 ? -total_par : total_par);
  return r;
}

}  // namespace purchasing
