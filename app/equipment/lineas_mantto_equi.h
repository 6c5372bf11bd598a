// The line lists on the pages of the equipment maintenance editor: labour
// ("Horas Trabajo", HorRepManttoEqui), parts ("Materiales", RepuManttoEqui)
// and external work ("Trabajos Externos", RepExtManttoEqui), as
// descriptions of the kit's line lists keyed by COD_MANTTO and the
// machine's COD_EQUIPO.
#pragma once

#include "app/kit/lineas.h"

namespace equipos {

enum class TTipoLineasManttoEqui { ManoObra, Materiales, TrabajoExterno };

const kit::TDescripcionLineas& DescripcionLineasManttoEqui(TTipoLineasManttoEqui tipo);

}  // namespace equipos
