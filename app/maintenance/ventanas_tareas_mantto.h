// The task catalogue list other modules open through the module registry
// (app/shell/registro_modulos.h): the list of a task catalogue (the
// equipment's other tasks ...), modal; soloAnadir: opened from an editor as
// a picker (adding only). Answers the task chosen (0: none).
#pragma once

#include "app/calc/calc_context.h"
#include "app/maintenance/tareas_mantto.h"
#include "app/shell/registro_modulos.h"

class QWidget;

namespace mantto {

inline constexpr const char* kFormTareasMantto = "TFormTareasMantto";
using TFormTareasManttoFirma = int(const calc::CalcContext& ctx, const TCatalogoTareas& catalogo, bool soloAnadir,
                                   QWidget* owner);
inline int AbrirTareasMantto(const calc::CalcContext& ctx, const TCatalogoTareas& catalogo, bool soloAnadir,
                             QWidget* owner) {
  return app::shell::Registro().AbrirVentana<TFormTareasManttoFirma>(kFormTareasMantto)(ctx, catalogo, soloAnadir,
                                                                                        owner);
}

}  // namespace mantto
