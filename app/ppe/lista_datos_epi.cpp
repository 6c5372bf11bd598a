/*
 * Runs the dialog's request as a chain of early returns: an empty result, whose Que is Nada, tells
 * the caller to print nothing, and only a completed staging step yields Acta or Lista.
 */
#include "app/ppe/lista_datos_epi.h"

#include "common/mensajes.h"

namespace ppe {

TImpresionEpi PrepararImpresionEpi(const calc::CalcContext& ctx, const QString& ini, TTipoListadoEpi tipo,
                                   TOrdenListaEpi orden, int actual, const TCriteriosListaEpi& c, bool historico) {
  using common::TipoMensaje;
  if (tipo == TTipoListadoEpi::Acta) {
    if (c.persona <= 0) {
      common::MostrarMensaje("Atención", "Debe seleccionar un Personal", TipoMensaje::Atencion);
      return {};
    }
    if (LlenarActaEpi(ctx, c) > 0) return {TImpresionEpi::TQue::Acta, orden};
    VaciarActaEntregaEpi(ctx);
    common::MostrarMensaje("Atención", "No hay datos para confeccionar el acta de entrega", TipoMensaje::Atencion);
    return {};
  }
  if (tipo == TTipoListadoEpi::Seleccionado) orden = TOrdenListaEpi::Personal;
  if (orden == TOrdenListaEpi::Ninguno) orden = OrdenPorDefectoEpi(c);
  if (orden == TOrdenListaEpi::Ninguno && historico) return {};
  if (LlenarListaDatosEpi(ctx, ini, tipo, actual, c, historico) == 0) {
    common::MostrarMensaje("Atención", "No hay datos para listar", TipoMensaje::Atencion);
    return {};
  }
  // Only a live list gets here without an order, as the history left before staging: its rows stay
  // staged and nothing is printed, but an empty list has already given its message.
  if (orden == TOrdenListaEpi::Ninguno) return {};
  return {TImpresionEpi::TQue::Lista, orden};
}

}  // namespace ppe
