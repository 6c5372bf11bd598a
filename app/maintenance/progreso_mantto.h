// The maintenance runs' progress: the kit's (the report staging, the
// averages, the export, the task and interval updates report through it).
#pragma once

#include "app/kit/progreso.h"

namespace mantto {

using IProgresoMantto = kit::IProgreso;
using kit::TFaseProgreso;
using kit::TTituloProgreso;

}  // namespace mantto
