/*
 * Turns a discount or tax code into its percentage with one catalogue query, as a double or in
 * currency. TTasas remembers the currency answers for runs over many lines.
 */
#include "app/calc/tipos_importe.h"

#include <string>

#include "app/calc/calc_datos.h"

namespace calc {

// Table and field names are joined into the SQL text, so they must be fixed identifiers and not
// typed input.
double TasaDeTabla(const CalcContext& ctx, const char* tabla, const char* campo, int codigo) {
  if (codigo <= 0) return 0;
  TConsulta q(ctx, TBase::Principal,
              {std::string("Select ") + campo + " Into Memory DbTasa from " + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  q.Abrir();
  return q.q().IsEmpty() ? 0 : Numero(q.Campo(campo));
}

double PorcentajeDescuentoReal(const CalcContext& ctx, int codigo) {
  return TasaDeTabla(ctx, "Descuentos", "DESCUENTO", codigo);
}
double PorcentajeImpuestoReal(const CalcContext& ctx, int codigo) {
  return TasaDeTabla(ctx, "Impuestos", "IMPUESTOS", codigo);
}

engine::TCurrency PorcentajeDescuento(const CalcContext& ctx, int codigo) {
  return app::shell::Moneda(PorcentajeDescuentoReal(ctx, codigo));
}
engine::TCurrency PorcentajeImpuesto(const CalcContext& ctx, int codigo) {
  return app::shell::Moneda(PorcentajeImpuestoReal(ctx, codigo));
}

// The insertion result, not the value, decides whether to query, so a code whose rate is 0 % is
// also read just once.
engine::TCurrency TTasas::Descuento(int codigo) const {
  const auto [i, nuevo] = descuentos_.try_emplace(codigo, 0);
  if (nuevo) i->second = PorcentajeDescuento(*ctx_, codigo);
  return i->second;
}

engine::TCurrency TTasas::Impuesto(int codigo) const {
  const auto [i, nuevo] = impuestos_.try_emplace(codigo, 0);
  if (nuevo) i->second = PorcentajeImpuesto(*ctx_, codigo);
  return i->second;
}

}  // namespace calc
