// The grid search the warehouse screens use (the kit's).
#pragma once

#include "app/kit/forms/buscar_rejilla.h"

namespace warehouse {
using kit::BuscarEnRejilla;
using kit::CodigoFilaRejilla;
}  // namespace warehouse
