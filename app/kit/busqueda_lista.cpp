/*
 * Guards the search dialog: a repeat needs an earlier search, and both need rows.
 */
#include "app/kit/busqueda_lista.h"

#include "common/mensajes.h"

namespace kit {

bool TBusquedaLista::Buscar(long long filas, bool repetir, const TDialogo& dialogo) {
  if (repetir && !buscado_) return false;
  if (!common::HayRegistros(filas)) return false;
  // Set before the dialog runs, so a search that finds nothing can still be repeated.
  buscado_ = true;
  return dialogo ? dialogo(repetir ? 1 : 0, titulo_) : false;
}

}  // namespace kit
