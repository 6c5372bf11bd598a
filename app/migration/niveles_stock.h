// Level 241: the stock effect of the maintenance parts applied again.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// Every maintenance parts line counts as modified: for each maintenance of
// a vehicle that exists, its issue rows are brought into line with its
// warehouse lines, and the stock receives the difference between CANTIDAD
// and CANTIDAD_OLD, or the move from COD_ARTICULO_OLD to COD_ARTICULO (a
// line whose old article is 0 moves no stock). Afterwards no line is
// marked.
void StockRepuMantto(TNivelEnCurso& nivel);

}  // namespace migracion
