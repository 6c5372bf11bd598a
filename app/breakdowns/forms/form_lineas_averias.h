// The line lists of a breakdown (TFormHorasRepAverias "Mano de Obra",
// TFormRepuAverias "Materiales", TFormTrabExterno "Trabajos Externos"):
// the kit's list windows, on the editor's pages with their line dialogs
// (labour, the shared material-line editor, external work), or read-only
// as the breakdowns page's detail grids.
#pragma once

#include <QString>
#include <functional>

#include "app/breakdowns/lineas_averias.h"
#include "app/kit/forms/form_lineas.h"

namespace averias {

// A list of the open breakdown's lines on an editor page.
kit::TFormLineas* CrearListaAveria(const calc::CalcContext& ctx, TEditorAverias& editor, TTipoLineasAveria tipo,
                                   QString rutaIni, std::function<void()> trasDialogo, QWidget* owner);
// The page's read-only grid of one breakdown's lines (Cambiar follows the
// current breakdown).
kit::TFormLineas* CrearDetalleAveria(const calc::CalcContext& ctx, TTipoLineasAveria tipo, QString rutaIni,
                                     QWidget* owner, bool historico = false);

}  // namespace averias
