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
//
// The machine catalogues' lists ("Marcas de Equipos", "Modelos de Equipos",
// "Tipos de Equipos", "Localizacion de Equipos", "Tareas de Mantenimiento
// (Equipos)") are rows of the shared catalogue screens, registered by the
// module that holds them with
//   registro.Ventana<TCatalogoEquiFirma>(kCatalogoEqui, ...)
#pragma once

#include <QWidget>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/shell/registro_modulos.h"

namespace app::shell {
class TBasesDatos;
}

namespace equipos {

inline constexpr const char* kPcEquiposEqui = "PcEquiposEqui";

inline constexpr const char* kEditorManttoPendiente = "TFormEdManttoEqui.Pendientes";
using TEditorManttoPendienteFirma = bool(const calc::CalcContext& ctx, int equipo, QWidget* owner);

using TSubpaginaEquiposFirma = void(const app::shell::TEntornoModulos& entorno, QWidget* hoja);

enum class TCatalogoEqui { Tipos, Marcas, Modelos, Localizaciones, Tareas };

// One machine catalogue's list, modal (models: the brands-and-models
// screen). `bases`: the main window's tables (its catalogue action, opened
// for the call when closed); null: tables of its own. `elegir`: another
// editor's picker, ModoTablaAuxiliar set while it is open (only Añadir
// offered); else the full list. It stands on `actual` (a model: on its
// brand too, or on `marca` when `actual` is 0). The CODIGO of the row it
// closed on, 0 when that is the row it opened on or the list is empty:
// nothing was chosen.
inline constexpr const char* kCatalogoEqui = "CatalogoEqui";
using TCatalogoEquiFirma = int(const calc::CalcContext& ctx, app::shell::TBasesDatos* bases, TCatalogoEqui catalogo,
                               int actual, int marca, bool elegir, QWidget* owner);

// The machine editor's "..." buttons: the catalogue as a picker (above).
inline int ElegirCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui catalogo, int actual, QWidget* owner,
                              int marca = 0) {
  return app::shell::Registro().AbrirVentana<TCatalogoEquiFirma>(kCatalogoEqui)(ctx, nullptr, catalogo, actual,
                                                                               marca, true, owner);
}

// A window without the main window's tables opening a catalogue in full
// (the intervals' "Tareas"). False when no module registered the lists.
inline bool AbrirListaCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui catalogo, QWidget* owner) {
  const auto* abrir = app::shell::Registro().BuscarVentana<TCatalogoEquiFirma>(kCatalogoEqui);
  if (abrir == nullptr) return false;
  (*abrir)(ctx, nullptr, catalogo, 0, 0, false, owner);
  return true;
}

}  // namespace equipos
