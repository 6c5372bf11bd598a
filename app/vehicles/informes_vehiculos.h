// The vehicles page's report actions: "AccionImprimir" (the report dialog),
// "AccionGastoKm" (the cost per kilometre or hour) and "AccionSimulacion"
// (the cost simulation). The module that owns a report registers its window
// in the program's registry under the action's name (VentanaInformeVehi)
// with this signature; the page enables an action only when its window is
// registered, and hands it the current vehicle and the list's sort order.
#pragma once

#include <string>

#include "app/calc/calc_context.h"

class QWidget;

namespace vehicles {

struct TPaginaVehiculosInforme {
  int vehiculo = 0;    // CODIGO of the current vehicle; 0 when the list is empty
  std::string orden;   // the index the grid's title click last chose ("" the default)
};

using TAbrirInformeVehi = void(const calc::CalcContext& ctx, const TPaginaVehiculosInforme& pagina, QWidget* padre);

// The registry name of the window behind a report action (also for its
// button "BtnImprimir"); empty for another action.
std::string VentanaInformeVehi(const std::string& accion);

// Whether the report window of `accion` is registered.
bool InformeVehiRegistrado(const std::string& accion);

}  // namespace vehicles
