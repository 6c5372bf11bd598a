// The column layouts and chooser the warehouse screens use (the kit's).
#pragma once

#include "app/kit/forms/columnas_rejilla.h"

namespace warehouse {
using kit::BotonOcultarColumnas;
using kit::GridsAbiertosAlmacen;
using kit::TColumnasAlmacen;
using kit::TRejillaTabla;
}  // namespace warehouse
