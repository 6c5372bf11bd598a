// Staging of a report: the rows a selection on the main database returns,
// appended to a local report table (fields by name; the local table gives
// its own CODIGO), one progress step per row.
#pragma once

#include "app/calc/calc_datos.h"
#include "app/lists/preparar_listas.h"

#include <QString>

namespace warehouse {

// Adds a condition: " Where " before the first, " and " before the others.
void AnadirCondicion(QString& condicion, const QString& parte);

// The rows written; `progreso` (none: no bar) steps once per row.
int CopiarALista(const calc::CalcContext& ctx, calc::TConsulta& seleccion, const char* tabla_local,
                 app::lists::TProgreso& progreso);
int CopiarALista(const calc::CalcContext& ctx, calc::TConsulta& seleccion, const char* tabla_local);

}  // namespace warehouse
