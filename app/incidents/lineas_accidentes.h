// The line kinds of an accident as the kit's line lists and dialogs see
// them: labour (HorasRepAccidentes), parts (RepuAccidentes) and external
// work (RepExternaAcci), keyed by COD_ACCIDENTE and the vehicle.
#pragma once

#include "app/incidents/editor_accidentes.h"
#include "app/kit/lineas.h"
#include "app/purchasing/linea_material.h"

namespace incidencias {

enum class TTipoLineasAccidente { ManoObra, Materiales, TrabajoExterno };

const kit::TDescripcionLineas& DescripcionLineasAccidente(TTipoLineasAccidente tipo);
// The same kinds in history (HistoHorRepAcci, HistoRepuAcci,
// HistoRepExtAcci), read-only and shown without rights.
const kit::TDescripcionLineas& DescripcionLineasHistoAccidente(TTipoLineasAccidente tipo);

// What a new parts line of the open accident gets (keys and date).
purchasing::TDocumentoLinea PadreRepuAccidentes(const calc::CalcContext& ctx, const TEditorAccidentes& editor);

}  // namespace incidencias
