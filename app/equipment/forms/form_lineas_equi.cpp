/*
 * Describes the line lists of the maintenance and breakdown editors in two static tables and
 * builds a list window from one of their entries. The entry's description selects the lines shown,
 * and its class selects the dialog that edits them. CrearListaEqui hands the kit two callbacks,
 * one that creates the list object and one that opens the line dialog, both working on the
 * caller's document. The parts list of a breakdown is the special case, with its own list class
 * and an extra row for a total.
 */
#include "app/equipment/forms/form_lineas_equi.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <memory>
#include <utility>

#include "app/equipment/lineas_averias_equi.h"
#include "app/equipment/lineas_mantto_equi.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/forms/form_lineas_dialogos.h"
#include "app/maintenance/mano_obra_mantto.h"
#include "app/purchasing/ventanas_compras.h"

namespace equipos {

namespace {

using TClaseLista = TListaEqui::TClase;

}  // namespace

// pagina indexes the table directly and must be 0 to 2: labour, parts, external work. The table is
// built on the first call and lives until the program ends, so callers may keep the reference. The
// parts entry leaves the dialog name and title null and gives a miembro instead, because its
// dialog comes from purchasing.
const TListaEqui& ListaManttoEqui(int pagina) {
  static const TListaEqui listas[] = {
      {"TFormHorasRepManttoEqui", "Repuestos de Mantenimiento de Equipos", &DescripcionLineasManttoEqui(TTipoLineasManttoEqui::ManoObra), TClaseLista::ManoObra,
       "TFormEdHorRepManttoEqui", "Editar Horas Reparación Mantenimiento de Equipos"},
      {"TFormRepuManttoEqui", "Añadir", &DescripcionLineasManttoEqui(TTipoLineasManttoEqui::Materiales),
       TClaseLista::Materiales, nullptr, nullptr, "RepuManttoEqui"},
      {"TFormTrabExtMttoEqui", "Trabajos Externos Mantenimiento de Equipos", &DescripcionLineasManttoEqui(TTipoLineasManttoEqui::TrabajoExterno),
       TClaseLista::TrabajoExterno, "TFormEdTrabExtMttoEqui", "Editar Trabajos Externos"}};
  return listas[pagina];
}

// Same page order and same 0 to 2 range as the maintenance table.
const TListaEqui& ListaAveriaEqui(int pagina) {
  static const TListaEqui listas[] = {
      {"TFormHorasRepAverEqui", "Repuestos de Averías", &DescripcionLineasAveriaEqui(TTipoLineasAveriaEqui::ManoObra), TClaseLista::ManoObra,
       "TFormEdHorasRepAverEqui", "Editar horas reparación"},
      {"TFormRepuAverEqui", "Repuestos de Averías de Equipos", &DescripcionLineasAveriaEqui(TTipoLineasAveriaEqui::Materiales), TClaseLista::Materiales,
       nullptr, nullptr, "RepuAveriasEqui"},
      {"TFormTrabExternosEqui", "Trabajos Externos de Equipos", &DescripcionLineasAveriaEqui(TTipoLineasAveriaEqui::TrabajoExterno),
       TClaseLista::TrabajoExterno, "TFormEdTrabExternosEqui", "Editar Trabajos Externos"}};
  return listas[pagina];
}

// The callbacks copy ctx but hold documento and def by reference, so both must outlive the window.
// Entries of the static tables meet this for def; a TListaEqui built on the stack would not.
kit::TFormLineas* CrearListaEqui(const calc::CalcContext& ctx, kit::IDocumentoLineas& documento,
                                 const TListaEqui& def, QString rutaIni, std::function<void()> trasDialogo,
                                 QWidget* owner) {
  // The description is recognised below by its address, not its contents, so an entry must point
  // at the very object DescripcionLineasAveriaEqui returns and not at a copy.
  const kit::TDescripcionLineas& desc = *def.desc;
  // A breakdown's parts list also shows the total of its parts.
  const bool repuestosAveria = &desc == &DescripcionLineasAveriaEqui(TTipoLineasAveriaEqui::Materiales);
  auto* lista = kit::CrearListaEditor(
      ctx, def.ventana,
      [ctx, &documento, &desc, rutaIni, repuestosAveria](app::lists::TPageState& estado)
          -> std::unique_ptr<kit::TListaLineas> {
        if (repuestosAveria) return std::make_unique<TListaRepuestosAverEqui>(ctx, documento, estado, rutaIni);
        return std::make_unique<kit::TListaLineas>(ctx, documento, desc, estado, rutaIni);
      },
      std::move(trasDialogo),
      [ctx, &documento, &def](int modo, int linea, kit::TFormLineas* lista) {
        // A new TClase value needs its own case here, or its lines would fall through to the final
        // return and open no dialog.
        switch (def.clase) {
          case TClaseLista::ManoObra:  // the operators of the personnel filter
            return kit::EditarManoObra(ctx, documento, *def.desc, modo, linea,
                                       [ctx] { return mantto::OperariosOfrecidos(ctx); }, def.dialogo,
                                       QString::fromUtf8(def.titulo), lista);
          // The kit's mode number is converted to the purchasing editor's own enum. The parent
          // keys and the new line's date are worked out when the dialog opens, so they reflect the
          // document at that moment.
          case TClaseLista::Materiales:
            return kit::CambioDeLinea(
                documento, purchasing::AbrirEditorMaterial(
                               ctx, documento.Edicion(), purchasing::MiembroMaterial(def.miembro),
                               kit::ModoLinea<purchasing::TModoEdicion>(modo), linea,
                               {kit::ClavesPadre(documento), kit::FechaLineaNueva(ctx, documento)}, lista));
          case TClaseLista::TrabajoExterno:
            return kit::EditarTrabajoExterno(ctx, documento, *def.desc, modo, linea, def.dialogo,
                                             QString::fromUtf8(def.titulo), lista);
        }
        return false;
      },
      {}, owner);
  lista->setWindowTitle(QString::fromUtf8(def.rotulo));
  if (repuestosAveria) {
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(new QLabel(QStringLiteral("Total Materiales:")));
    // Creates the label without a text; its object name is the handle for finding it from the list
    // window.
    auto* total = new QLabel(lista);
    total->setObjectName(QStringLiteral("LblTotalMateriales"));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setMinimumWidth(90);
    fila->addWidget(total);
    // The cast is unchecked and relies on the list window's main layout being a box layout. Adding
    // the row there also gives its widgets their parent.
    static_cast<QBoxLayout*>(lista->layout())->addLayout(fila);
  }
  return lista;
}

}  // namespace equipos
