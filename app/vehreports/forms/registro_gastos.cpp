/*
 * Registers the expense run and the cost per kilometre window with the program. The run is stored
 * under a key, so other windows can call it without depending on this code.
 */
#include "app/vehreports/forms/registro_vehreports.h"

#include "app/kit/forms/ventana_progreso.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/registro_modulos.h"
#include "app/vehicles/informes_vehiculos.h"
#include "app/vehreports/forms/form_gasto_km.h"
#include "app/vehreports/informe_gastos.h"
#include "app/vehreports/ventanas_gastos.h"
#include "common/vista_previa_preparada.h"

namespace vehreports {

namespace {

// The expense run and the preview of its report.
bool MostrarGastosVehiculos(const app::shell::TEntornoModulos& entorno, const TCriteriosInformes& c) {
  const calc::CalcContext ctx = app::lists::ContextoPrograma(entorno.Programa);
  std::optional<platform::report::PreparedReport> informe;
  {
    // The inner block ends the progress window before the preview opens; the report is declared
    // outside it to outlive it.
    kit::TVentanaProgreso progreso;
    informe = ListarGastos(ctx, c, &progreso);
  }
  // No report was produced: false tells the caller that nothing was shown.
  if (!informe) return false;
  const bool repuestos = c.TipoGastoVehi == TGastoVehi::Repuestos;
  common::MostrarVistaPreviaPreparada(*informe, repuestos ? QStringLiteral("Gastos de Repuestos")
                                                          : QStringLiteral("Informe general de gastos"));
  return true;
}

}  // namespace

void RegistrarGastosVehi(app::shell::TRegistroModulos& registro) {
  // The expense window looks this entry up by the same key and signature, so both must change
  // together.
  registro.Ventana<TGastosVehiculosFirma>(kGastosVehiculos, std::function<TGastosVehiculosFirma>(MostrarGastosVehiculos));
  // "Gasto Km/Horas" of the vehicles page: the cost per kilometre and hour
  // of its current vehicle.
  registro.Ventana<vehicles::TAbrirInformeVehi>(
      vehicles::VentanaInformeVehi("AccionGastoKm"),
      std::function<vehicles::TAbrirInformeVehi>(
          [](const calc::CalcContext& ctx, const vehicles::TPaginaVehiculosInforme& pagina, QWidget* padre) {
            // The window lives on the stack and ends with the modal call.
            TFormGastoKm ventana(ctx, pagina, padre);
            ventana.ShowModal();
          }));
}

}  // namespace vehreports
