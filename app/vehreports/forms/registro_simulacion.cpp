/*
 * Connects the simulation action of the vehicles page to its list window.
 */
#include <functional>

#include "app/calc/calc_datos.h"
#include "app/shell/registro_modulos.h"
#include "app/vehicles/informes_vehiculos.h"
#include "app/vehreports/forms/form_simulacion.h"
#include "app/vehreports/forms/registro_vehreports.h"

namespace vehreports {

void RegistrarSimulacion(app::shell::TRegistroModulos& registro) {
  // "Simulación" of the vehicles page: the workstation's simulations, open
  // while the list is.
  registro.Ventana<vehicles::TAbrirInformeVehi>(
      vehicles::VentanaInformeVehi("AccionSimulacion"),
      std::function<vehicles::TAbrirInformeVehi>(
          [](const calc::CalcContext& ctx, const vehicles::TPaginaVehiculosInforme&, QWidget* padre) {
            // Declared before the window, so the table is destroyed after it; the window and its
            // editors keep references to this dataset.
            calc::TTabla simulaciones(ctx, calc::TBase::Local, "Simulacion");
            TFormSimulacion ventana(ctx, simulaciones.t(), padre);
            // Blocks until the list is closed, which keeps both objects alive meanwhile.
            ventana.ShowModal();
          }));
}

}  // namespace vehreports
