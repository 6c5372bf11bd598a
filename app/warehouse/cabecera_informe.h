// The page header of the warehouse's reports (and of the delivery note):
// the installation's holder and the user, no logo (the kit's).
#pragma once

#include "app/kit/cabecera_informe.h"

namespace warehouse {

using kit::CabeceraInforme;

}  // namespace warehouse
