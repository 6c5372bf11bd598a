/*
 * Takes the machine actions through one sequence: ask the list whether the action is allowed, run
 * the dialog passed in as a callback, reposition the list, then notify the page through
 * al_cambiar_. A refused action, a deletion given up or a search without result returns before the
 * notice, while adding and editing reread the list even when the editor saved nothing.
 */
#include "app/equipment/menu_equipos.h"

#include "app/calc/calc_datos.h"

namespace equipos {

TEstadoMenuEquipos TMenuEquipos::Estado() const {
  const bool hay = !equipos_.Filas().empty();
  return {hay, hay, hay, equipos_.SiguienteHabilitado(), equipos_.FiltroAplicado()};
}

void TMenuEquipos::Cambiado(int equipo) {
  equipos_.Refrescar(equipo);
  if (al_cambiar_) al_cambiar_();
}

bool TMenuEquipos::Anadir(const TEditor& editor) {
  if (!equipos_.PuedeAnadir()) return false;
  const int nuevo = editor(0);
  Cambiado(nuevo);
  return nuevo != 0;
}

bool TMenuEquipos::Editar(const TEditor& editor) {
  if (!equipos_.PuedeEditar() || equipos_.Equipo() == 0) return false;
  const int equipo = equipos_.Equipo();
  const bool guardado = editor(equipo) != 0;
  // Another workstation may have changed the list meanwhile: read again.
  Cambiado(equipo);
  return guardado;
}

bool TMenuEquipos::Eliminar(const TPasoBorrado& paso) {
  if (!equipos_.PuedeEliminar() || equipos_.Equipo() == 0) return false;
  if (!EliminarEquipoPreguntando(ctx_, equipos_.Equipo(), paso)) return false;
  Cambiado(0);
  return true;
}

bool TMenuEquipos::Buscar(bool repetir, const TDialogoBuscar& dialogo) {
  int hallado = 0;
  // The code found leaves the callback through hallado, which stays 0 when the dialog finds
  // nothing, so the list then keeps its current machine.
  equipos_.Buscar(repetir, [&](int modo, const QString& titulo) {
    const std::unique_ptr<calc::TConsulta> q = equipos_.ConsultaLista();
    engine::TEngineQuery& r = q->Abrir();
    // Starts from the current machine, so that a repeated search can go on from it.
    if (equipos_.Equipo() > 0) r.Locate("CODIGO", equipos_.Equipo());
    if (!dialogo(r, modo == 1, titulo)) return false;
    hallado = calc::Entero(r.Fields(0));
    return true;
  });
  if (hallado == 0) return false;
  equipos_.ElegirEquipo(hallado);
  if (al_cambiar_) al_cambiar_();
  return true;
}

void TMenuEquipos::Filtrar(const app::shell::TFiltroEquipos& filtro) {
  equipos_.TrasFiltrar(filtro);
  if (al_cambiar_) al_cambiar_();
}

void TMenuEquipos::EliminarFiltro() {
  equipos_.EliminarFiltro();
  if (al_cambiar_) al_cambiar_();
}

}  // namespace equipos
