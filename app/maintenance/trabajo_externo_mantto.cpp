/*
 * Binds the kit's external-work line to the maintenance editor by passing it the line description
 * of the TrabajoExterno kind; it adds no behaviour.
 */
#include "app/maintenance/trabajo_externo_mantto.h"

#include "app/maintenance/lineas_mantto.h"

namespace mantto {

TLineaTrabajoExterno::TLineaTrabajoExterno(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo,
                                           int linea)
    : kit::TLineaTrabajoExterno(ctx, editor, DescripcionLineas(TTipoLineasMantto::TrabajoExterno), modo, linea) {}

}  // namespace mantto
