/*
 * Runs a chain of checks before archived refuellings go back to the live log: a valid choice, the
 * create right, a search of the history and the user's confirmation. A check that fails ends the
 * call with -1 before anything is moved.
 */
#include "app/fuel/retorno_histo_combus.h"

#include "app/calc/calc_datos.h"
#include "app/fuel/historico_combus.h"
#include "app/kit/historico_en_uso.h"
#include "common/mensajes.h"

namespace fuel {

int AceptarRetornoHistoCombus(const calc::CalcContext& ctx, int vehi_sele, int vehiculo,
                              const TFiltroCombusVehi& criterios, const TFiltroCombusVehi& pantalla) {
  if (vehi_sele != 0 && vehi_sele != 1) return -1;
  if (!ctx.estado->fCrear()) {
    common::MostrarMensaje("Atención", common::MensajeSinDerechos(ctx.estado->sUsuario),
                           common::TipoMensaje::Informacion);
    return -1;
  }
  if (vehi_sele == 0) {
    // No vehicle would make the condition reach every vehicle's records.
    bool vacia = vehiculo <= 0;
    if (!vacia) {
      calc::TConsulta q(ctx, calc::TBase::Principal,
                        {"Select Codigo Into Memory DbHayHistoCombus from HistoCombustible" +
                         CondicionRegistrosCombus(vehiculo, pantalla)});
      vacia = q.Abrir().IsEmpty();
    }
    if (!kit::ConfirmarRetornoHisto(vacia)) return -1;
  } else if (!kit::ConfirmarRetornoHisto(false)) {
    return -1;
  }
  // Code 0 asks for every archived vehicle, so with vehi_sele 1 the value of vehiculo is ignored.
  return DevolverCombusDeHistorico(ctx, vehi_sele == 0 ? vehiculo : 0, criterios);
}

}  // namespace fuel
