/*
 * Deletes a row by code, tolerating its absence.
 */
#include "app/warehouse/stock_minimo.h"

#include "app/calc/calc_datos.h"

namespace warehouse {

bool EliminarStockMinimo(const calc::CalcContext& ctx, int codigo) {
  calc::TTabla lista(ctx, calc::TBase::Principal, "StockMinRep");
  // Unfiltered, so Locate and IsEmpty consider the whole table.
  lista->SetFiltered(false);
  if (lista->Locate("CODIGO", codigo)) lista->Delete();
  return lista->IsEmpty();
}

}  // namespace warehouse
