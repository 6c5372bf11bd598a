// The line kinds of a tyre job as the kit's line lists and dialogs see
// them: labour (HorasRepRuedas) and material (RepuRuedas), keyed by COD_NEU
// and the vehicle.
#pragma once

#include "app/kit/lineas.h"
#include "app/purchasing/linea_material.h"
#include "app/tyres/editor_ruedas.h"

namespace ruedas {

enum class TTipoLineasRueda { ManoObra, Materiales };

const kit::TDescripcionLineas& DescripcionLineasRueda(TTipoLineasRueda tipo);

// What a new material line of the open job gets (keys and date).
purchasing::TDocumentoLinea PadreRepuRuedas(const calc::CalcContext& ctx, const TEditorRuedas& editor);

}  // namespace ruedas
