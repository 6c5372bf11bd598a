// What the equipment page offers the other equipment modules: an inner tab
// of the equipment page (PcEquiposEqui, "TsEqui52", "TsEqui57"...) made by
// another module, registered with
//   registro.Subpagina<TSubpaginaEquiposFirma>(kPcEquiposEqui, "TsEqui52", ...)
// The opener gets the tab sheet the first time the tab shows (it places its
// window there) and again on every later show; it returns the grids to
// store at close.
//
// The equipment maintenance editor, opened in add mode from the pending
// maintenance window ("Actualizar Mantenimiento") for the machine given,
// registered by its module with
//   registro.Ventana<TEditorManttoPendienteFirma>(kEditorManttoPendiente, ...)
// It returns true when a maintenance was saved (the save has rebuilt the
// machine's pending rows). Until one is registered the action is disabled.
#pragma once

#include <QWidget>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/shell/registro_modulos.h"

namespace equipos {

inline constexpr const char* kPcEquiposEqui = "PcEquiposEqui";

inline constexpr const char* kEditorManttoPendiente = "TFormEdManttoEqui.Pendientes";
using TEditorManttoPendienteFirma = bool(const calc::CalcContext& ctx, int equipo, QWidget* owner);

using TSubpaginaEquiposFirma = void(const app::shell::TEntornoModulos& entorno, QWidget* hoja);

}  // namespace equipos
