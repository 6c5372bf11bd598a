// The parts issue table (SalidaRep): one row per warehouse part line, for
// the vehicle, equipment or person the line went to.
//
// The rows of a document are kept per (article, key) pair, the key being
// the document's code (or the line's own, where each line has a row of its
// own): rebuilding a pair deletes its rows and appends one row per current
// warehouse line of that article, so two lines of one article in one
// document never overwrite or delete each other's row.
#pragma once

#include "app/calc/calc_context.h"
#include "app/calc/documentos_lineas.h"

namespace calc {

void RehacerSalidas(const CalcContext& ctx, const TTipoDocumento& tipo, int articulo, int clave);

// Deletes the issue rows of a document's warehouse lines (the stock is not
// touched). For "Dotacion" the code is the vehicle's.
void BorrarSalidasDocumento(const CalcContext& ctx, const TTipoDocumento& tipo, int codigo);

}  // namespace calc
