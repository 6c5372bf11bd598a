// The line kinds of a breakdown as the kit's line lists and dialogs see
// them: labour (HorasRepAver), parts (RepuAverias) and external work
// (RepExterna), keyed by COD_AVERIA and the vehicle.
#pragma once

#include "app/breakdowns/editor_averias.h"
#include "app/kit/lineas.h"
#include "app/purchasing/linea_material.h"

namespace averias {

enum class TTipoLineasAveria { ManoObra, Materiales, TrabajoExterno };
// The kinds in the order of the pages' line sheets.
inline constexpr TTipoLineasAveria kTiposLineasAveria[] = {TTipoLineasAveria::ManoObra, TTipoLineasAveria::Materiales,
                                                           TTipoLineasAveria::TrabajoExterno};

const kit::TDescripcionLineas& DescripcionLineasAveria(TTipoLineasAveria tipo);
// The same lines in their history twins (read-only grids of the history
// page).
const kit::TDescripcionLineas& DescripcionLineasHistoAveria(TTipoLineasAveria tipo);

// What a new parts line of the open breakdown gets (keys and date).
purchasing::TDocumentoLinea PadreRepuAverias(const calc::CalcContext& ctx, const TEditorAverias& editor);

}  // namespace averias
