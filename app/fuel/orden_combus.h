// The sort of the vehicle fuel page's grids, one per fuel line: the date,
// tank and payment columns of line n choose "Orden_Fechan",
// "Orden_Depositon" and "Forma_Pagon"; kept in Config.ini, section
// "CombusVehi", key "OrdenIndicen".
#pragma once

#include <QString>
#include <array>

#include "app/kit/orden_columnas.h"

namespace fuel {

// The sort of grid `linea` (1..3).
kit::TOrdenColumnas OrdenCombus(int linea);

// The saved sort the page applies when it shows: that of the first fuel
// line in use (`lineas`: element n-1 is n when line n is in use, else 0);
// empty when none is.
QString OrdenInicialCombus(const QString& config_ini, const std::array<int, 3>& lineas);

}  // namespace fuel
