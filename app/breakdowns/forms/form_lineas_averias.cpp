/*
 * Creates the list windows for the three kinds of breakdown lines, editable or read-only. For an
 * editable list, the kit receives a callback that opens the dialog matching the tipo fixed at
 * creation and returns a bool to the list. The read-only grid gets no editor and no callback, but
 * takes its window name from the same function.
 */
#include "app/breakdowns/forms/form_lineas_averias.h"

#include <utility>

#include "app/kit/documento_lineas.h"
#include "app/kit/forms/form_lineas_dialogos.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/purchasing/ventanas_compras.h"

namespace averias {

namespace {

const char* NombreVentana(TTipoLineasAveria tipo) {
  switch (tipo) {
    case TTipoLineasAveria::ManoObra: return "TFormHorasRepAverias";
    case TTipoLineasAveria::Materiales: return "TFormRepuAverias";
    case TTipoLineasAveria::TrabajoExterno: return "TFormTrabExterno";
  }
  return "";
}

}  // namespace

kit::TFormLineas* CrearListaAveria(const calc::CalcContext& ctx, TEditorAverias& editor, TTipoLineasAveria tipo,
                                   QString rutaIni, std::function<void()> trasDialogo, QWidget* owner) {
  const kit::TDescripcionLineas& desc = DescripcionLineasAveria(tipo);
  return kit::CrearListaEditor(
      ctx, editor, desc, NombreVentana(tipo), std::move(rutaIni), std::move(trasDialogo),
      [ctx, &editor, &desc, tipo](int modo, int linea, kit::TFormLineas* lista) {
        switch (tipo) {
          case TTipoLineasAveria::ManoObra:
            return kit::EditarManoObra(ctx, editor, desc, modo, linea, [ctx] { return kit::TodasLasPersonas(ctx); },
                                       QStringLiteral("Editar Horas Reparación Avería"), lista);
          case TTipoLineasAveria::Materiales:
            // The shared material editor has its own mode type and result, so ModoLinea converts
            // the list's int on the way in and CambioDeLinea yields the bool on the way out.
            return kit::CambioDeLinea(
                editor, purchasing::AbrirEditorMaterial(ctx, editor.Edicion(), purchasing::MiembroMaterial("RepuAverias"),
                                                        kit::ModoLinea<purchasing::TModoEdicion>(modo), linea,
                                                        PadreRepuAverias(ctx, editor), lista));
          case TTipoLineasAveria::TrabajoExterno:
            return kit::EditarTrabajoExterno(ctx, editor, desc, modo, linea, lista);
        }
        return false;
      },
      {}, owner);
}

// historico changes only the line description; current and history grids of one tipo keep the same
// window name.
kit::TFormLineas* CrearDetalleAveria(const calc::CalcContext& ctx, TTipoLineasAveria tipo, QString rutaIni,
                                     QWidget* owner, bool historico) {
  return kit::CrearDetalleLineas(ctx, NombreVentana(tipo),
                                 historico ? DescripcionLineasHistoAveria(tipo) : DescripcionLineasAveria(tipo), rutaIni,
                                 owner);
}

}  // namespace averias
