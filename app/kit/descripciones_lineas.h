// The labour and parts line lists' descriptions as every document words
// them: the table shown in its grid, the notes field, ordered by date,
// the actions testing the user's rights, the messages "Error al editar /
// eliminar Horas Trabajadas." and "La base de datos de Horas Trabajadas
// está vacía." (the parts': "... Materiales ..."), the labour grid's
// columns with the labour totals' labels. A document changes what its
// own lines do differently (keys, columns, defaults) on the copy.
#pragma once

#include <vector>

#include "app/kit/lineas.h"

namespace kit {

// `seccion`: the Config.ini section keeping the notes height (null: not
// kept); `titulo_fecha`: the date column's title.
TDescripcionLineas DescripcionManoObra(const char* tabla, const char* rejilla, const char* seccion,
                                       const char* titulo_fecha = "Fecha");
// The parts lines, showing `columnas`.
TDescripcionLineas DescripcionMateriales(const char* tabla, const char* rejilla, const char* seccion,
                                         std::vector<TColumnaLinea> columnas);

}  // namespace kit
