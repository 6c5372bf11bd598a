/*
 * Chooses the editor's error text by mode: 0 counts as adding, 4 as deleting.
 */
#include "app/kit/textos_modo.h"

namespace kit {

const char* ErrorAlAceptar(int modo) {
  if (modo <= 1) return "Error al AÑADIR registro.";
  if (modo == 2) return "Error al EDITAR registro.";
  return "Error al ELIMINAR registro.";
}

}  // namespace kit
