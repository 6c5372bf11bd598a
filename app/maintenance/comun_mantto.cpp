#include "app/maintenance/comun_mantto.h"

#include "app/calc/calc_datos.h"

namespace mantto {

int ContarFilas(const calc::CalcContext& ctx, const std::string& tabla) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo Into Memory DbFilas from " + tabla});
  q.Abrir();
  return static_cast<int>(q.q().RecordCount());
}

app::lists::TCriteriosVehiculos CriteriosInforme(const calc::CalcContext& ctx, bool soloUno, int vehiculo) {
  const app::shell::TFiltroVehiculos& f = ctx.estado->FiltroVehiculos;
  app::lists::TCriteriosVehiculos c;
  c.SoloUno = soloUno;
  c.Vehiculo = vehiculo;
  c.Empresa = f.Empresa;
  c.Tipo = f.Tipo;
  c.Marca = f.Marca;
  c.Modelo = f.Modelo;
  c.Localizacion = f.Localizacion;
  c.Estado = f.Estado;
  c.FechaMatricula = f.FechaMatriculaDesde;
  c.FechaAlta = f.FechaAltaDesde;
  return c;
}

}  // namespace mantto
