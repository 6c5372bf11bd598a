/*
 * Looks up whether a voucher is already used and whether a tank holds enough fuel; both checks
 * only read.
 */
#include "app/fuel/pruebas_combus.h"

#include <string>

#include "app/calc/calc_datos.h"

namespace fuel {

bool ValeCombusExiste(const calc::CalcContext& ctx, int linea, const QString& vale) {
  return ValeCombusExiste(ctx, "Combustible", "S_Forma_Pago" + std::to_string(linea), vale);
}

bool ValeCombusExiste(const calc::CalcContext& ctx, const std::string& tabla, const std::string& campo,
                      const QString& vale) {
  // Blank text returns before the query, so spaces alone never count as a repeated voucher.
  if (vale.trimmed().isEmpty()) return false;
  // SQL parameters cannot stand for table or column names, so these are joined into the text and
  // must be names fixed in the code.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, " + campo + " Into Memory BdTabla from " + tabla, "Where " + campo + " = :Vale"});
  q.Param("Vale").SetAsString(calc::Ansi(vale));
  q.Abrir();
  return !q.q().IsEmpty();
}

bool ExistenciasDepositoCombus(const calc::CalcContext& ctx, int deposito, double necesario) {
  if (necesario <= 0) return true;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Cantidad, Importe_Moneda Into Memory BdDepo from DepoCombus", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(deposito);
  q.Abrir();
  if (q.q().IsEmpty()) return false;
  const double stock = ctx.Config().F_Cantidad ? calc::Numero(q.Campo("CANTIDAD")) : calc::Numero(q.Campo("IMPORTE_MONEDA"));
  // An exact match passes: 500 needed from 500 held is true.
  return stock >= necesario;
}

}  // namespace fuel
