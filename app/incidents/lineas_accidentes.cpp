/*
 * Describes the three kinds of accident line as data that the kit's lists and dialogs work from.
 * Each builder takes the kit's general description and overrides what differs for accidents:
 * messages, the key column, a calculation. The history descriptions start from the same builders
 * and then change tables, grids, titles and rights, so a change in a builder reaches both sets.
 * Both sets are built once, on first use, and are indexed by TTipoLineasAccidente.
 */
#include "app/incidents/lineas_accidentes.h"

#include <string_view>
#include <utility>
#include <vector>

#include "app/kit/descripciones_lineas.h"

namespace incidencias {

namespace {

using kit::TDescripcionLineas;
using TClase = kit::TColumnaLinea::TClase;

// An outside workshop's labour is its hours x price; a typed amount
// without both counts for nothing.
app::shell::TLineMoney ManoObraExternaAccidente(double horas, double precio, double, double tipo_descuento,
                                                double tipo_impuesto) {
  // The typed amount is the unnamed third parameter, and 0 is passed in its place: 2 hours at 30
  // with 100 typed go on as 2, 30 and 0.
  return kit::ImportesManoObra(horas, precio, 0, tipo_descuento, tipo_impuesto);
}

// The labour lines' edit and delete messages call them "Mano de Obra"; the
// parts lines are "Repuestos de Accidentes" in every message.
TDescripcionLineas ManoObraAccidente() {
  TDescripcionLineas d = kit::DescripcionManoObra("HorasRepAccidentes", "GridHorasRepAcciVehi", nullptr);
  d.errorEditar = QStringLiteral("Error al editar Mano de Obra.");
  d.errorEliminar = QStringLiteral("Error al eliminar Mano de Obra.");
  // The column that ties a line to its accident; all three builders set it.
  d.campo_documento = "COD_ACCIDENTE";
  return d;
}

TDescripcionLineas MaterialesAccidente() {
  TDescripcionLineas d = kit::DescripcionMateriales("RepuAccidentes", "GridRepuAcciVehi", nullptr,
                                                    kit::ColumnasMaterial({{"Fecha", TClase::Fecha, "FECHA"},
                                                                           {"Referencia", TClase::Texto, "REFERENCIA"},
                                                                           {"Material", TClase::Texto, "ARTICULO"},
                                                                           {"Tipo", TClase::Texto, "TIPO"},
                                                                           {"Medida", TClase::Texto, "MEDIDA"}}));
  d.errorEditar = QStringLiteral("Error al editar Repuestos de Accidentes.");
  d.errorEliminar = QStringLiteral("Error al eliminar Repuestos de Accidentes.");
  d.vacia = QStringLiteral("La base de datos de Repuestos de Accidentes está vacía.");
  d.campo_documento = "COD_ACCIDENTE";
  return d;
}

TDescripcionLineas TrabajoExternoAccidente() {
  TDescripcionLineas d = kit::DescripcionTrabajoExterno("RepExternaAcci", "GridRepExtAcciVehi");
  d.campo_documento = "COD_ACCIDENTE";
  // Replaces the calculation the description came with. Neither this nor the departure date flag
  // is set by the other two builders.
  d.mano_obra = ManoObraExternaAccidente;
  d.exige_fecha_salida = true;
  return d;
}

}  // namespace

const kit::TDescripcionLineas& DescripcionLineasAccidente(TTipoLineasAccidente tipo) {
  // The order must follow the enum, since its value is the index: ManoObra 0, Materiales 1,
  // TrabajoExterno 2. The array is static, so the returned reference stays valid.
  static const kit::TDescripcionLineas descripciones[] = {ManoObraAccidente(), MaterialesAccidente(),
                                                          TrabajoExternoAccidente()};
  return descripciones[static_cast<int>(tipo)];
}

const kit::TDescripcionLineas& DescripcionLineasHistoAccidente(TTipoLineasAccidente tipo) {
  static const std::vector<kit::TDescripcionLineas> descripciones = [] {
    std::vector<kit::TDescripcionLineas> d = {ManoObraAccidente(), MaterialesAccidente(), TrabajoExternoAccidente()};
    // Row i belongs to description i, so this table, the vector above and the enum must keep one
    // order.
    const char* tablas[][2] = {{"HistoHorRepAcci", "GridHorasRepAcciVehi"},
                               {"HistoRepuAcci", "GridMatRepAcciVehi"},
                               {"HistoRepExtAcci", "GridTaExtAcciVehi"}};
    // The history screen's grids word some titles their own way.
    const std::pair<const char*, const char*> titulos[] = {{"% Dcto.", "% Descto."},
                                                           {"% Dcto. M.O.", "% Descto.M.O."},
                                                           {"Descto. M.O.", "Descuento M.O."},
                                                           {"Base Impo. M.O.", "Base Imponible M.O."},
                                                           {"% Dcto. Mat.", "% Descto. Mat."},
                                                           {"Total Reparacion", "Total"}};
    for (std::size_t i = 0; i < d.size(); ++i) {
      d[i].tabla = tablas[i][0];
      d[i].rejilla = tablas[i][1];
      // With no section and no rights, these descriptions differ from the live ones in behaviour
      // as well as in names.
      d[i].seccion = nullptr;
      d[i].derechos = false;
      for (kit::TColumnaLinea& c : d[i].columnas) {
        for (const auto& [antes, despues] : titulos) {
          // Whole titles are compared, by their text: "% Dcto." does not touch "% Dcto. Mat.",
          // which has its own pair. A title reworded in the kit would no longer match and would
          // show unchanged here.
          if (std::string_view(c.titulo) == antes) c.titulo = despues;
        }
      }
    }
    return d;
  }();
  return descripciones[static_cast<std::size_t>(tipo)];
}

purchasing::TDocumentoLinea PadreRepuAccidentes(const calc::CalcContext& ctx,
                                                const TEditorAccidentes& editor) {
  // Built from the editor on each call, so it follows the accident open at that moment.
  return {kit::ClavesPadre(editor), kit::FechaLineaNueva(ctx, editor)};
}

}  // namespace incidencias
