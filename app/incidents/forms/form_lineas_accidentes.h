// The line lists of an accident (TFormHorasRepAccidentes "Mano de Obra",
// TFormRepuAccidentes "Materiales", TFormTrabExternosAcci "Taller externo"):
// the kit's list windows, on the editor's pages with their line dialogs
// (labour, the shared material-line editor, external work), or read-only
// as the accidents page's detail grids.
#pragma once

#include <QString>
#include <functional>

#include "app/incidents/lineas_accidentes.h"
#include "app/kit/forms/form_lineas.h"

namespace incidencias {

// A list of the open accident's lines on an editor page.
kit::TFormLineas* CrearListaAccidente(const calc::CalcContext& ctx, TEditorAccidentes& editor, TTipoLineasAccidente tipo,
                                   QString rutaIni, std::function<void()> trasDialogo, QWidget* owner);
// The page's read-only grid of one accident's lines (Cambiar follows the
// current accident); `historico`: the lines of an accident in history.
kit::TFormLineas* CrearDetalleAccidente(const calc::CalcContext& ctx, TTipoLineasAccidente tipo, QString rutaIni,
                                        QWidget* owner, bool historico = false);

}  // namespace incidencias
