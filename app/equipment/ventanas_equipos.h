// What the equipment page offers the other equipment modules: an inner tab
// of the equipment page (PcEquiposEqui, "TsEqui52", "TsEqui57"...) made by
// another module, registered with
//   registro.Subpagina<TSubpaginaEquiposFirma>(kPcEquiposEqui, "TsEqui52", ...)
// The opener gets the tab sheet the first time the tab shows (it places its
// window there) and again on every later show; it returns the grids to
// store at close.
#pragma once

#include <QWidget>
#include <vector>

#include "app/shell/registro_modulos.h"

namespace equipos {

inline constexpr const char* kPcEquiposEqui = "PcEquiposEqui";

using TSubpaginaEquiposFirma = void(const app::shell::TEntornoModulos& entorno, QWidget* hoja);

}  // namespace equipos
