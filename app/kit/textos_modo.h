// The failure text of a record editor's Accept by the mode it was opened
// in: 1 adding, 2 editing, 3 deleting (a mode outside them is the nearest).
#pragma once

namespace kit {

// "Error al AÑADIR registro.", "Error al EDITAR registro." or "Error al
// ELIMINAR registro." (UTF-8).
const char* ErrorAlAceptar(int modo);

}  // namespace kit
