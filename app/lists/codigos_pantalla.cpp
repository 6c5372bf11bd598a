/*
 * Tracks which page is on screen through PantallaActual and uses that code to route vehicle
 * scrolls. Windows stack the codes they replace, a pause holds the code at 0 for its lifetime, and
 * the dispatch reads whatever code is current. All work on the same program state, so an open
 * window or a pause also changes what a scroll does.
 */
#include "app/lists/codigos_pantalla.h"

#include <algorithm>

#include "app/shell/estado_programa.h"

namespace app::lists {

int TPageCodes::AbrirSecundaria(std::uint8_t codigo) {
  const int ticket = siguiente_++;
  pila_.push_back({ticket, estado_.PantallaActual});
  estado_.PantallaActual = codigo;
  ActualizarAnterior();
  return ticket;
}

void TPageCodes::CerrarSecundaria(int ticket) {
  auto it = std::find_if(pila_.begin(), pila_.end(), [ticket](const TEntrada& e) { return e.ticket == ticket; });
  if (it == pila_.end()) return;
  // Over page 15, windows 30 and then 47 hold 15 and 30. Closing 30 first leaves 47 on screen and
  // makes its entry hold 15.
  if (it + 1 == pila_.end()) {
    estado_.PantallaActual = it->guardado;
  } else {
    (it + 1)->guardado = it->guardado;  // the window above now returns to what this one replaced
  }
  pila_.erase(it);
  ActualizarAnterior();
}

void TPageCodes::ActualizarAnterior() { estado_.PantallaAnterior = pila_.empty() ? 0 : pila_.back().guardado; }

TPantallaEnPausa::TPantallaEnPausa(shell::TEstadoPrograma& estado) : estado_(estado), guardado_(estado.PantallaActual) {
  estado_.PantallaActual = 0;
}

TPantallaEnPausa::~TPantallaEnPausa() { estado_.PantallaActual = guardado_; }

TScrollVehiculo AccionScrollVehiculo(std::uint8_t pantalla) {
  switch (pantalla) {
    case 15: case 59: case 16: case 18: case 19: case 20: case 23: case 28: case 61: case 72:
      return {true, true};
    case 47: case 48:
      return {false, true};
    case 30: case 68:
      return {true, false};
    default:
      return {};
  }
}

void TDespachoVehiculo::MostrarDatosVehiculo(shell::TEstadoPrograma& estado, int vehiculo) const {
  const std::uint8_t pantalla = estado.PantallaActual;
  const TScrollVehiculo accion = AccionScrollVehiculo(pantalla);
  // Stored before the refresh runs, so a refresh that reads CodigoVehiculoActual sees the new
  // vehicle.
  if (accion.Guardar) estado.CodigoVehiculoActual = vehiculo;
  if (!accion.Refrescar) return;
  auto it = refrescos_.find(pantalla);
  // Calling an empty std::function would throw, so a page registered without one is skipped.
  if (it != refrescos_.end() && it->second) it->second();
}

}  // namespace app::lists
