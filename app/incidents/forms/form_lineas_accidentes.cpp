/*
 * Builds the list windows for the three kinds of accident line, either editable on an open
 * accident or read-only. The kind picks the window name, the line description and the buttons, and
 * the kit's generic list does the rest. In the editable form the kit calls back with a mode and a
 * line, the callback opens the dialog for that kind, and its boolean result goes back to the list.
 * The callbacks hold the accident editor by reference, so the editor must outlive the window.
 */
#include "app/incidents/forms/form_lineas_accidentes.h"

#include <exception>
#include <utility>
#include <vector>

#include "app/kit/documento_lineas.h"
#include "app/kit/forms/form_lineas_dialogos.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/purchasing/ventanas_compras.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace incidencias {

namespace {

const char* NombreVentanaAcci(TTipoLineasAccidente tipo) {
  switch (tipo) {
    case TTipoLineasAccidente::ManoObra: return "TFormHorasRepAccidentes";
    case TTipoLineasAccidente::Materiales: return "TFormRepuAccidentes";
    case TTipoLineasAccidente::TrabajoExterno: return "TFormTrabExternosAcci";
  }
  // Reached only by a value outside the three cases; with no default in the switch, compilers can
  // warn when a new kind is left out.
  return "";
}

// The parts list prints the accident's parts as they stand in the editor.
std::vector<kit::TFormLineas::TBotonLista> BotonesAccidente(const calc::CalcContext& ctx, TEditorAccidentes& editor,
                                                            TTipoLineasAccidente tipo) {
  if (tipo != TTipoLineasAccidente::Materiales) return {};
  // The accident is asked for on each click, not when the button is built, so the same window can
  // print at any later moment.
  return {{"BtnImprimir", "Imprimir",
           [ctx, &editor] { purchasing::ImprimirMaterialesAccidente(ctx, editor.Accidente()); }}};
}

}  // namespace

kit::TFormLineas* CrearListaAccidente(const calc::CalcContext& ctx, TEditorAccidentes& editor, TTipoLineasAccidente tipo,
                                   QString rutaIni, std::function<void()> trasDialogo, QWidget* owner) {
  const kit::TDescripcionLineas& desc = DescripcionLineasAccidente(tipo);
  // The callback copies the context but keeps references to the editor and the description, so
  // both must stay alive as long as the list does.
  kit::TFormLineas* lista = kit::CrearListaEditor(
      ctx, editor, desc, NombreVentanaAcci(tipo), std::move(rutaIni), std::move(trasDialogo),
      [ctx, &editor, &desc, tipo](int modo, int linea, kit::TFormLineas* lista) {
        switch (tipo) {
          case TTipoLineasAccidente::ManoObra:
            return kit::EditarManoObra(ctx, editor, desc, modo, linea, [ctx] { return kit::TodasLasPersonas(ctx); },
                                       QStringLiteral("Editar Horas Reparación Accidentes"), lista);
          case TTipoLineasAccidente::Materiales:
            // The material editor belongs to purchasing and has its own mode type, so the list's
            // integer mode is converted first and CambioDeLinea turns the outcome into the boolean
            // the list expects.
            return kit::CambioDeLinea(
                editor, purchasing::AbrirEditorMaterial(ctx, editor.Edicion(), purchasing::MiembroMaterial("RepuAccidentes"),
                                                        kit::ModoLinea<purchasing::TModoEdicion>(modo), linea,
                                                        PadreRepuAccidentes(ctx, editor), lista));
          case TTipoLineasAccidente::TrabajoExterno:
            return kit::EditarTrabajoExterno(ctx, editor, desc, modo, linea, lista);
        }
        return false;
      },
      BotonesAccidente(ctx, editor, tipo), owner);
  if (tipo == TTipoLineasAccidente::Materiales) {
    // The parts editor that cannot open or fails is said in the list's own
    // words (the error itself goes to the log).
    lista->FijarFallo([](std::exception_ptr error) {
      // The user text is replaced before logging, so the log entry and the message box are both
      // made from the same adjusted error.
      common::TErrorClasificado e = common::tExcepcion::Clasificar(error);
      e.textoUsuario = QStringLiteral("No se ha podido abrir el diálogo de Repuestos de Accidentes");
      common::tExcepcion::AnotarEnRegistro(e);
      common::MostrarMensaje(QStringLiteral("Atención"), e.textoUsuario, common::TipoMensaje::Error);
    });
  }
  return lista;
}

kit::TFormLineas* CrearDetalleAccidente(const calc::CalcContext& ctx, TTipoLineasAccidente tipo, QString rutaIni,
                                        QWidget* owner, bool historico) {
  // History changes only the description; the window name stays that of the current accidents'
  // list.
  return kit::CrearDetalleLineas(
      ctx, NombreVentanaAcci(tipo), historico ? DescripcionLineasHistoAccidente(tipo) : DescripcionLineasAccidente(tipo),
      rutaIni, owner);
}

}  // namespace incidencias
