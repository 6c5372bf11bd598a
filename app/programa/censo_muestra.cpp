/*
 * Works the simulation editor through its own calls, on the local Simulacion table, so the row
 * passes the same acceptance check as one typed in.
 */
#include "app/programa/censo_muestra.h"

#include "app/calc/calc_datos.h"
#include "app/lists/entorno_programa.h"
#include "app/vehreports/simulacion.h"

namespace app::shell::programa {

bool AnadirSimulacionDeMuestra(TPrograma& programa) {
  const calc::CalcContext ctx = app::lists::ContextoPrograma(programa);
  calc::TTabla simulaciones(ctx, calc::TBase::Local, "Simulacion");
  vehreports::TEditorSimulacion editor(ctx, simulaciones.t(), vehreports::TModoSimulacion::Anadir);
  editor.Mostrar();
  if (editor.Vehiculos().empty() || !editor.ElegirMatricula(editor.Vehiculos().front().matricula)) return false;
  editor.ManoObra = 18.5;
  editor.PrecioCombus = 1.42;
  editor.Consumo = 0.31;
  // Called once the figures are in and before PuedeAceptar, as when a user leaves the consumption
  // field.
  editor.SalirConsumo();
  return editor.PuedeAceptar() && editor.Aceptar();
}

}  // namespace app::shell::programa
