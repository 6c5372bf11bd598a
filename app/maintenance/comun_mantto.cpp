#include "app/maintenance/comun_mantto.h"

#include "app/calc/calc_datos.h"

namespace mantto {

int ContarFilas(const calc::CalcContext& ctx, const std::string& tabla) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo Into Memory DbFilas from " + tabla});
  q.Abrir();
  return static_cast<int>(q.q().RecordCount());
}

}  // namespace mantto
