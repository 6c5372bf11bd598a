// The levels that fix warehouse rows.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Each stock entry takes the code of the article whose name and reference
// are exactly its own (case counts); an entry without such an article keeps
// its code.
void ArticuloEntradas(TNivelEnCurso& nivel);

}  // namespace migracion
