/*
 * Adapts the kit's line-list window to the three kinds of maintenance line. Each constructor hands
 * the base a factory for the list controller: one works on the record being edited, the other
 * shows a stored record by vehicle and number. CrearListaMantto builds the editable form and then
 * attaches the function that opens the line dialog of its kind. The labour list also gets two
 * filter buttons, which change the controller's filter and repaint.
 */
#include "app/maintenance/forms/form_lineas_mantto.h"

#include <QString>

#include "app/catalogues/ventanas_catalogos.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/forms/form_lineas_dialogos.h"
#include "app/maintenance/mano_obra_mantto.h"
#include "app/purchasing/ventanas_compras.h"

namespace mantto {

namespace {

// The trailing return covers a value outside the three kinds, so the function has a result on
// every path.
const char* NombreVentana(TTipoLineasMantto tipo) {
  switch (tipo) {
    case TTipoLineasMantto::ManoObra:
      return "TFormHorasRepMantto";
    case TTipoLineasMantto::Materiales:
      return "TFormRepuMantto";
    case TTipoLineasMantto::TrabajoExterno:
      return "TFormTrabExtMantto";
  }
  return "";
}

}  // namespace

TFormLineasMantto::TFormLineasMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor,
                                     TTipoLineasMantto tipo, QString rutaIni, std::function<void()> trasDialogo,
                                     QWidget* owner)
    : kit::TFormLineas(
          ctx, NombreVentana(tipo),
          [&ctx, &editor, tipo, rutaIni](app::lists::TPageState& estado) {
            // The base supplies the page state when it runs the factory. ctx and editor are
            // captured by reference, so both must still exist at that moment.
            return std::make_unique<TListaLineasMantto>(ctx, editor, tipo, estado, rutaIni);
          },
          true, {}, std::move(trasDialogo),
          tipo == TTipoLineasMantto::ManoObra
              ? std::vector<TBotonLista>{{"BtnFiltro", "Filtro", [this] { Filtro(); }},
                                         {"BtnEliminafiltro", "Eliminar Filtro", [this] { EliminarFiltro(); }}}
              : std::vector<TBotonLista>{},
          owner) {}

TFormLineasMantto::TFormLineasMantto(const calc::CalcContext& ctx, int vehiculo, int registro, TTipoLineasMantto tipo,
                                     QString rutaIni, QWidget* owner)
    : kit::TFormLineas(
          ctx, NombreVentana(tipo),
          [&ctx, vehiculo, registro, tipo, rutaIni](app::lists::TPageState& estado) {
            // The same factory shape without an editor: the lines are found by vehiculo and
            // registro. The flag after it is false and no buttons or callbacks are passed, which
            // leaves this grid for viewing.
            return std::make_unique<TListaLineasMantto>(ctx, vehiculo, registro, tipo, estado, rutaIni);
          },
          false, {}, {}, {}, owner) {}

// The controller runs the callback with its filter, the dialog edits that filter in place, and the
// list is repainted whether or not anything was changed.
void TFormLineasMantto::Filtro() {
  Lista().FiltrarOperarios([this](catalogos::TFiltroConductores& f) {
    catalogos::AbrirFiltroConductores(f, this);
  });
  Pintar();
}

void TFormLineasMantto::EliminarFiltro() {
  Lista().EliminarFiltroOperarios();
  Pintar();
}

TFormLineasMantto* CrearListaMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, TTipoLineasMantto tipo,
                                    QString rutaIni, std::function<void()> trasDialogo, QWidget* owner) {
  auto* lista = new TFormLineasMantto(ctx, editor, tipo, std::move(rutaIni), std::move(trasDialogo), owner);
  // Attached after construction because the dialogs take lista as their parent. ctx is copied into
  // the function, while editor is held by reference and so must outlive the list.
  lista->FijarDialogo([ctx, &editor, tipo, lista](int modo, int linea) {
    switch (tipo) {
      case TTipoLineasMantto::ManoObra:
        return kit::EditarManoObra(ctx, editor, DescripcionLineas(tipo), modo, linea,
                                   [ctx] { return OperariosOfrecidos(ctx); }, "TFormEdHorasRepMantto",
                                   QStringLiteral("Editar Horas Reparación Mantenimiento"), lista);
      case TTipoLineasMantto::Materiales: {
        // Lives until the end of this case, so it is in place for the whole time the material
        // editor is open. Its flag is true for modo 1 or 2 and false for modo 3.
        const TPantallaMaterial pantalla(*ctx.estado, modo != 3);
        return kit::CambioDeLinea(
            editor, purchasing::AbrirEditorMaterial(ctx, editor.Edicion(), purchasing::MiembroMaterial("RepuMantto"),
                                                    kit::ModoLinea<purchasing::TModoEdicion>(modo), linea,
                                                    PadreRepuMantto(ctx, editor), lista));
      }
      case TTipoLineasMantto::TrabajoExterno:
        return kit::EditarTrabajoExterno(ctx, editor, DescripcionLineas(tipo), modo, linea, "TFormEdTrabExtMantto",
                                         QStringLiteral("Editar Reparación Externa"), lista);
    }
    return false;
  });
  return lista;
}

}  // namespace mantto
