/*
 * Probes for matching rows with a SELECT and runs the changing statement, under the same WHERE,
 * when one turns up.
 */
#include "app/calc/ejecutar_si_hay.h"

namespace calc {

std::int64_t EjecutarSiHay(const CalcContext& ctx, TBase base, const TSentenciaSiHay& s,
                           const std::function<void(TConsulta&)>& donde,
                           const std::function<void(TConsulta&)>& cambio) {
  {
    // The block ends the SELECT's query before the statement is prepared on the same table.
    TConsulta hay(ctx, base, {"Select * Into Memory DbSiHay from " + s.tabla, s.donde});
    if (donde) donde(hay);
    if (hay.Abrir().IsEmpty()) return 0;
  }
  TConsulta sentencia(ctx, base, {s.cambio, s.donde});
  if (donde) donde(sentencia);
  if (cambio) cambio(sentencia);
  return sentencia.Ejecutar();
}

}  // namespace calc
