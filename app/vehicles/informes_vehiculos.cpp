/*
 * Maps report actions to registry names and looks them up; the print button and the print action
 * share one window, and an unknown action gives an empty name, which counts as not registered.
 */
#include "app/vehicles/informes_vehiculos.h"

#include "app/shell/registro_modulos.h"

namespace vehicles {

std::string VentanaInformeVehi(const std::string& accion) {
  if (accion == "AccionImprimir" || accion == "BtnImprimir") return "TFormMatriculas.AccionImprimir";
  if (accion == "AccionGastoKm" || accion == "AccionSimulacion") return "TFormMatriculas." + accion;
  return {};
}

bool InformeVehiRegistrado(const std::string& accion) {
  const std::string ventana = VentanaInformeVehi(accion);
  return !ventana.empty() && app::shell::Registro().BuscarVentana<TAbrirInformeVehi>(ventana) != nullptr;
}

}  // namespace vehicles
