/*
 * Allows choosing by family only when both stock switches are on, and builds the family's article
 * filter, taking just existencias and revisado from the saved one.
 */
#include "app/ppe/familia_epi.h"


namespace ppe {

bool FamiliasEpi(const calc::CalcContext& ctx) { return ctx.Config().Almacen_Repu && ctx.Config().Familia_Repu; }

warehouse::TFiltroStock FiltroFamiliaEpi(const QString& ini, int familia) {
  warehouse::TFiltroStock filtro = warehouse::FiltroArticulos(familia);
  const warehouse::TFiltroStock guardado = warehouse::LeerFiltroStock(ini);
  filtro.existencias = guardado.existencias;
  filtro.revisado = guardado.revisado;
  return filtro;
}

}  // namespace ppe
