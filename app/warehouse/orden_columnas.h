// The order a warehouse list's column titles choose, kept in the
// workstation's Config.ini under the list's section and key: the kit's
// column sort (a click on another column keeps the order and saves it
// again; the list query sorts by the field).
#pragma once

#include "app/kit/orden_columnas.h"

namespace warehouse {

using kit::TOrdenColumna;
using kit::TOrdenColumnas;

}  // namespace warehouse
