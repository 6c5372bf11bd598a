// The discount and tax catalogues opened from the article and entry
// editors. A catalogue's rate editor keeps the rate its row had before the
// edit (TEstadoPrograma::TipoAnterior); the opener starts that value as
// "none" (NaN), so that only an edit made during this opening counts.
#pragma once

#include <limits>

#include "app/calc/calc_context.h"
#include "app/warehouse/modo_edicion.h"

namespace warehouse {

inline constexpr double kSinTipoAnterior = std::numeric_limits<double>::quiet_NaN();

// How the catalogue closed: the row it was left on when that is not the
// row it opened on (else 0), and the rate its editor started from
// (kSinTipoAnterior when no rate was edited).
struct TCierreCatalogo {
  int elegido = 0;
  double tipo_anterior = kSinTipoAnterior;
};

// In edit mode, when the user left the catalogue on another row whose rate
// now differs from the rate its editor started from (a rate was changed
// there), that row's code becomes `tipo` (the editor's TIPO_IMPUESTO or
// TIPO_DESCUENTO). True when `tipo` changed.
bool TasaDeCatalogo(const calc::CalcContext& ctx, TModoEdicion modo, bool impuestos, const TCierreCatalogo& cierre,
                    int& tipo);

}  // namespace warehouse
