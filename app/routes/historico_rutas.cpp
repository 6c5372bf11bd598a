#include "app/routes/historico_rutas.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/lists/texto_filtro.h"

namespace routes {

int PasarRutasAHistorico(const calc::CalcContext& ctx, const TCriteriosPasoRutas& criterios) {
  app::lists::TTextoFiltro t(app::lists::TTextoFiltro::TUnion::Where);
  t.Clave("Matricula = ", criterios.vehiculo).Hasta("Fecha_Sale", criterios.hasta);
  calc::THistoryMover mover(ctx, calc::ConjuntoHistorico("HojasRuta"));
  return mover.MoverAHistorico(t.Resultado().toStdString());
}

int BorrarHistoRuta(const calc::CalcContext& ctx, int histo) {
  calc::THistoryMover mover(ctx, calc::ConjuntoHistorico("HojasRuta"));
  return mover.BorrarDeHistorico(" Where Codigo = " + std::to_string(histo));
}

}  // namespace routes
