// A warehouse list read straight from its table (the stock screen, the
// parts issues list): the table kept open under the list's index and
// filter, so a grid reads only the rows it shows.
#pragma once

#include <string>

#include "engine/sql/datasets/engine_table.h"

namespace warehouse {

// Opens `t` under `indice` and `filtro` (empty: none), or, already open,
// changes what differs; with nothing different it reads the rows as stored
// now (what other windows wrote since shows; a filtered view selects its
// rows again). Returns `t`.
engine::TEngineTable& AbrirVistaTabla(engine::TEngineTable& t, const std::string& indice, const std::string& filtro);

}  // namespace warehouse
