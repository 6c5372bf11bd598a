// The equipment maintenance and breakdown editors other windows open
// through the module registry (app/shell/registro_modulos.h): the
// maintenance page and the pending list open the maintenance editor, the
// breakdowns page the breakdown editor. Each returns true when the editor
// closed through its Accept (the opener refreshes).
#pragma once

#include "app/calc/calc_context.h"
#include "app/shell/registro_modulos.h"

class QWidget;

namespace equipos {

// modo: 1 add, 2 edit, 3 delete; registro: the record's CODIGO (2, 3);
// desdePendiente (1): the machine's pending tasks start as tasks done.
inline constexpr const char* kFormEdManttoEqui = "TFormEdManttoEqui";
using TFormEdManttoEquiFirma = bool(const calc::CalcContext& ctx, int modo, int equipo, int registro,
                                    bool desdePendiente, QWidget* owner);
inline bool AbrirEdManttoEqui(const calc::CalcContext& ctx, int modo, int equipo, int registro, bool desdePendiente,
                              QWidget* owner) {
  return app::shell::Registro().AbrirVentana<TFormEdManttoEquiFirma>(kFormEdManttoEqui)(ctx, modo, equipo, registro,
                                                                                        desdePendiente, owner);
}

inline constexpr const char* kFormEdAveriasEqui = "TFormEdAveriasEqui";
using TFormEdAveriasEquiFirma = bool(const calc::CalcContext& ctx, int modo, int equipo, int averia, QWidget* owner);
inline bool AbrirEdAveriasEqui(const calc::CalcContext& ctx, int modo, int equipo, int averia, QWidget* owner) {
  return app::shell::Registro().AbrirVentana<TFormEdAveriasEquiFirma>(kFormEdAveriasEqui)(ctx, modo, equipo, averia,
                                                                                          owner);
}

}  // namespace equipos
