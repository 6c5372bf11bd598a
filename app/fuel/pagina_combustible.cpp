/*
 * Decides whether a vehicle refuelling may be added, edited or deleted, and updates the vehicle
 * after one is saved. The checks show their own message and return false to refuse;
 * DespuesDeRepostaje relies on the record being stored already, as it gets only its code.
 */
#include "app/fuel/pagina_combustible.h"

#include <string>

#include "app/calc/contadores.h"
#include "app/calc/pestanas_combus.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "common/mensajes.h"

namespace fuel {

QString FaltanCombustibles(const calc::CalcContext& ctx, const TDatosVehiculo& vehiculo) {
  if (!calc::CombustiblesVehiculo(ctx, vehiculo.codigo).empty()) return {};
  return "Debe definir el/los combustible/s que usa el Vehículo " + vehiculo.s_marca + " " +
         vehiculo.s_modelo + " " + vehiculo.matricula + " para que la aplicación funcione correctamente.";
}

bool PuedeAnadirRepostaje(const calc::CalcContext& ctx, int vehiculo) {
  const auto v = LeerDatosVehiculo(ctx, vehiculo);
  // An unknown vehicle is refused without a message, since the text needs its make, model and
  // plate.
  if (!v) return false;
  const QString falta = FaltanCombustibles(ctx, *v);
  if (falta.isEmpty()) return true;
  common::MostrarMensaje("Atención", falta, common::TipoMensaje::Atencion);
  return false;
}

// `eliminar` changes only the wording of the messages; the conditions are the same for edit and
// delete.
bool PuedeEditarRepostaje(const calc::CalcContext& ctx, int registro, bool eliminar) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, Cod_Ruta Into Memory BdTabla From Combustible", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(registro);
  q.Abrir();
  if (q.q().IsEmpty()) {
    common::MostrarMensaje(eliminar ? "Error al eliminar Combustible." : "Error al editar Combustible.",
                           "La base de datos de Combustible está vacía.", common::TipoMensaje::Error);
    return false;
  }
  // A route code of 1 or more marks a record made by a route, which has to be changed there.
  if (calc::Entero(q.Campo("Cod_Ruta")) >= 1) {
    common::MostrarMensaje("Atención",
                           QString(eliminar ? "Este registro debe ELIMINARLO desde Rutas, diálogo"
                                            : "Este registro debe EDITARLO desde Rutas, diálogo") +
                               "\ndesde el que se ha generado.",
                           common::TipoMensaje::Atencion);
    return false;
  }
  return true;
}

calc::TTablasEscritas DespuesDeRepostaje(const calc::CalcContext& ctx, int registro, int vehiculo,
                                         int linea) {
  const auto v = LeerDatosVehiculo(ctx, vehiculo);
  if (!v) return {};
  const std::string n = std::to_string(linea);
  calc::TTablasEscritas escritas = calc::ActualizarContadorVehiculo(
      ctx, "Combustible", registro, vehiculo, v->control_mantto, "Km_Actual" + n, "H_Actual" + n, 20);
  // The counters are updated first because this call receives just the vehicle, not the new
  // readings. The caller gets the tables written by both steps, without duplicates.
  const calc::TTablasEscritas prox = calc::CalcularProxManttoVehiculo(ctx, vehiculo, true, {});
  escritas.insert(prox.begin(), prox.end());
  return escritas;
}

}  // namespace fuel
