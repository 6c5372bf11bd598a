/*
 * Decides whether closing a rate catalogue replaces the editor's rate code, writing `tipo` only
 * when every check passes.
 */
#include "app/warehouse/tasa_catalogo.h"

#include <cmath>

#include "app/calc/tipos_importe.h"

namespace warehouse {

bool TasaDeCatalogo(const calc::CalcContext& ctx, TModoEdicion modo, bool impuestos, const TCierreCatalogo& cierre,
                    int& tipo) {
  if (modo != TModoEdicion::Editar || cierre.elegido <= 0 || cierre.elegido == tipo) return false;
  // Tested apart, because NaN means no edit and must not reach the currency conversion below.
  if (std::isnan(cierre.tipo_anterior)) return false;
  const engine::TCurrency tasa = impuestos ? calc::PorcentajeImpuesto(ctx, cierre.elegido)
                                           : calc::PorcentajeDescuento(ctx, cierre.elegido);
  if (tasa == app::shell::Moneda(cierre.tipo_anterior)) return false;
  tipo = cierre.elegido;
  return true;
}

}  // namespace warehouse
