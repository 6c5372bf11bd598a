/*
 * Builds the descriptions of a tyre job's two line kinds, labour and material, and hands them out
 * by kind as shared constants. Each names its table, grid, messages and columns, and both tie a
 * line to its job through COD_NEU. A new material line gets its parent keys and date from the open
 * editor.
 */
#include "app/tyres/lineas_ruedas.h"

namespace ruedas {

namespace {

using kit::TDescripcionLineas;
using TClase = kit::TColumnaLinea::TClase;

TDescripcionLineas ManoObraRueda() {
  TDescripcionLineas d{"HorasRepRuedas",
                       "GridHorasRepRuedas",
                       nullptr,
                       "NOTAS",
                       "Fecha",
                       true,
                       QStringLiteral("Error al editar Horas de trabajo."),
                       QStringLiteral("Error al eliminar Horas de trabajo."),
                       QStringLiteral("La base de datos de Horas de trabajo está vacía."),
                       kit::ColumnasManoObra(),
                       kit::EtiquetasManoObra()};
  // Only labour sets totales; material keeps the default and sets piezas instead.
  d.totales = kit::TTotalesLineas::ManoObra;
  d.campo_documento = "COD_NEU";
  return d;
}

TDescripcionLineas MaterialesRueda() {
  TDescripcionLineas d{"RepuRuedas",
                       "GridRepuRuedas",
                       nullptr,
                       "OBSERVACIONES",
                       "Fecha",
                       true,
                       QStringLiteral("Error al editar Repuestos de Avería."),
                       QStringLiteral("Error al eliminar Repuestos de Avería."),
                       QStringLiteral("La base de datos de Repuestos de Averías está vacía."),
                       kit::ColumnasMaterial({{"Fecha", TClase::Fecha, "FECHA"},
                                              {"Referencia", TClase::Texto, "REFERENCIA"},
                                              {"Material", TClase::Texto, "ARTICULO"},
                                              {"Tipo", TClase::Texto, "TIPO"},
                                              {"Medida", TClase::Texto, "S_MEDIDA_NEU"}}),
                       {}};
  d.piezas = true;
  d.campo_documento = "COD_NEU";
  return d;
}

}  // namespace

const kit::TDescripcionLineas& DescripcionLineasRueda(TTipoLineasRueda tipo) {
  // Built once, on the first call, so the returned reference stays valid afterwards. The array
  // follows the enum's order, as the kind is the index: Materiales is 1 and takes the second
  // entry. A new kind needs its entry here, or the index runs past the end.
  static const kit::TDescripcionLineas descripciones[] = {ManoObraRueda(), MaterialesRueda()};
  return descripciones[static_cast<int>(tipo)];
}

purchasing::TDocumentoLinea PadreRepuRuedas(const calc::CalcContext& ctx, const TEditorRuedas& editor) {
  return {kit::ClavesPadre(editor), kit::FechaLineaNueva(ctx, editor)};
}

}  // namespace ruedas
