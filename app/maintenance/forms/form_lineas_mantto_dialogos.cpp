/*
 * Sets up the labour and external-work line dialogs as thin layers over the kit's own. Each passes
 * the kit the field description of its line kind and then puts its own object name and title on
 * the finished window.
 */
#include "app/maintenance/forms/form_lineas_mantto_dialogos.h"

#include "app/maintenance/lineas_mantto.h"
#include "app/maintenance/mano_obra_mantto.h"

namespace mantto {

TFormEdHorasRepMantto::TFormEdHorasRepMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo,
                                             int linea, QWidget* owner)
    : kit::TFormEdHorasRep(ctx, editor, DescripcionLineas(TTipoLineasMantto::ManoObra), modo, linea,
                           [ctx] { return OperariosOfrecidos(ctx); }, owner) {
  // Set in the body, after the kit's constructor has finished, so these values replace any the
  // base gave the window.
  setObjectName("TFormEdHorasRepMantto");
  setWindowTitle("Editar Horas Reparación Mantenimiento");
}

TFormEdTrabExtMantto::TFormEdTrabExtMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, int modo,
                                           int linea, QWidget* owner)
    : kit::TFormEdTrabExt(ctx, editor, DescripcionLineas(TTipoLineasMantto::TrabajoExterno), modo, linea, owner) {
  setObjectName("TFormEdTrabExtMantto");
  setWindowTitle("Editar Reparación Externa");
}

}  // namespace mantto
