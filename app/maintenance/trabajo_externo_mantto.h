// The external-work lines of an open maintenance record ("Trabajos
// Externos"): the kit's external-work line over RepExternaMantto (the
// dialog "Editar Reparación Externa").
#pragma once

#include "app/kit/linea_trabajo_externo.h"
#include "app/maintenance/mano_obra_mantto.h"

namespace mantto {

using kit::ImportesTrabajoExterno;
using kit::TImportesTrabajoExterno;

class TLineaTrabajoExterno : public kit::TLineaTrabajoExterno {
 public:
  TLineaTrabajoExterno(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo, int linea = 0);
};

}  // namespace mantto
