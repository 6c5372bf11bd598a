/*
 * Rebuilds the page's list of archived vehicles as a query with the same filter and order, and
 * lets the caller's search move its cursor; the row where the cursor ends is the answer.
 */
#include "app/kit/buscar_vehiculo_histo.h"

#include "app/calc/calc_datos.h"
#include "app/kit/criterios_historico.h"
#include "app/lists/filtros_listas.h"

namespace kit {

int BuscarVehiculoHistorico(const calc::CalcContext& ctx, const app::shell::TFiltroVehiculos& filtro, int actual,
                            const std::function<bool(engine::TDataSet&)>& buscar, const QString& indiceMatri) {
  if (!buscar) return 0;
  const QString condicion = app::lists::FiltroMatriculas(filtro);
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select * Into Memory DbBuscaHistoMatri from HistoMatriculas"});
  if (!condicion.isEmpty()) q.Linea("Where " + calc::Ansi(condicion));
  q.Linea("Order By " + OrdenarHistoMatri(indiceMatri));
  engine::TEngineQuery& filas = q.Abrir();
  if (filas.IsEmpty()) return 0;
  // The result is not checked: a current vehicle outside the filter doesn't stop the search.
  if (actual > 0) filas.Locate("COD_MATRI", actual);
  if (!buscar(filas)) return 0;
  return calc::Entero(filas.FieldByName("COD_MATRI"));
}

}  // namespace kit
