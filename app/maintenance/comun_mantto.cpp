#include "app/maintenance/comun_mantto.h"

#include "app/calc/calc_datos.h"

namespace mantto {

int ContarFilas(const calc::CalcContext& ctx, const std::string& tabla) {
  // The table's own count: the storage keeps it, no row is read (a query
  // would read every row, over the network one request each).
  calc::TTabla t(ctx, calc::TBase::Principal, tabla);
  return static_cast<int>(t->RecordCount());
}

}  // namespace mantto
