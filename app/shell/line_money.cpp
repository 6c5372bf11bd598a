#include "app/shell/line_money.h"

namespace app::shell {

TLineMoney LineMoney(double importe, double tipo_descuento, double tipo_impuesto) {
  TLineMoney linea;
  linea.Importe = importe;
  linea.Descuento = importe * tipo_descuento / 100.0;
  linea.BaseImponible = linea.Importe - linea.Descuento;
  linea.Impuestos = linea.BaseImponible * tipo_impuesto / 100.0;
  linea.Total = linea.BaseImponible + linea.Impuestos;
  return linea;
}

TLineMoney LineMoney(double cantidad, double precio, double tipo_descuento, double tipo_impuesto) {
  return LineMoney(cantidad * precio, tipo_descuento, tipo_impuesto);
}

}  // namespace app::shell
