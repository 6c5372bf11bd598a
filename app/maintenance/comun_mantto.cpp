#include "app/maintenance/comun_mantto.h"

#include "app/calc/calc_datos.h"
#include "engine/sql/datasets/table_counts.h"

namespace mantto {

int ContarFilas(const calc::CalcContext& ctx, const std::string& tabla) {
  // The table's own count: the storage keeps it, no row is read (a query
  // would read every row, over the network one request each); over a
  // network the open, the count and the close in one exchange.
  const auto cuentas = engine::CountTableRecords(calc::BaseDatos(ctx, calc::TBase::Principal), {tabla});
  if (!cuentas.empty() && cuentas.front()) return *cuentas.front();
  calc::TTabla t(ctx, calc::TBase::Principal, tabla);
  return static_cast<int>(t->RecordCount());
}

}  // namespace mantto
