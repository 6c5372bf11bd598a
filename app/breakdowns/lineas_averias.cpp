/*
 * Builds the descriptions that the kit's line lists use for a breakdown's labour, parts and
 * external works. Three builders start from the kit's stock descriptions and set COD_AVERIA as the
 * field that ties a line to its breakdown. The live accessor hands these out as built, while the
 * history accessor takes fresh copies and points them at the archive tables and grids. Both build
 * their set on first use and return references that last as long as the program.
 */
#include "app/breakdowns/lineas_averias.h"

#include "app/kit/descripciones_lineas.h"

namespace averias {

namespace {

using kit::TDescripcionLineas;
using TClase = kit::TColumnaLinea::TClase;

TDescripcionLineas ManoObraAveria() {
  TDescripcionLineas d = kit::DescripcionManoObra("HorasRepAver", "GridHorasRepAverVehi", nullptr, "");
  d.campo_documento = "COD_AVERIA";
  return d;
}

TDescripcionLineas MaterialesAveria() {
  TDescripcionLineas d = kit::DescripcionMateriales("RepuAverias", "GridRepuAverVehi", "RepuAveriasVehi",
                                                    kit::ColumnasMaterial({{"Fecha", TClase::Fecha, "FECHA"},
                                                                           {"Referencia", TClase::Texto, "REFERENCIA"},
                                                                           {"Material", TClase::Texto, "REPUESTOS"},
                                                                           {"Tipo", TClase::Texto, "TIPO"},
                                                                           {"Medida", TClase::Texto, "MEDIDA"}}));
  d.campo_documento = "COD_AVERIA";
  return d;
}

// The grid shows the labour block's amount, rate, taxes and total from the
// fields that hold them (IMPORTE_MOB, TIPO_IMPU_MOB, IMPUESTOS_MOB,
// TOTAL_MOB) and the line's total under "Total Reparacion".
TDescripcionLineas TrabajoExternoAveria() {
  TDescripcionLineas d =
      kit::DescripcionTrabajoExterno("RepExterna", "GridRepExtAverVehi", {.taller = "", .precio = ""});
  d.campo_documento = "COD_AVERIA";
  // Set for external works alone; the labour and parts descriptions leave this flag at the kit's
  // default.
  d.exige_fecha_salida = true;
  return d;
}

}  // namespace

const kit::TDescripcionLineas& DescripcionLineasAveria(TTipoLineasAveria tipo) {
  // The array order must follow TTipoLineasAveria, since the enum's value is the index: Materiales
  // is 1 and takes the second entry.
  static const kit::TDescripcionLineas descripciones[] = {ManoObraAveria(), MaterialesAveria(),
                                                          TrabajoExternoAveria()};
  return descripciones[static_cast<int>(tipo)];
}

const kit::TDescripcionLineas& DescripcionLineasHistoAveria(TTipoLineasAveria tipo) {
  static const std::vector<kit::TDescripcionLineas> descripciones = [] {
    std::vector<kit::TDescripcionLineas> d = {ManoObraAveria(), MaterialesAveria(), TrabajoExternoAveria()};
    // Row i replaces the table and grid of description i, so this list, the vector above it and
    // the enum share one order. Index 1, for instance, turns RepuAverias into HistoRepuAver shown
    // in GridHistoMatAver.
    const char* tablas[][2] = {{"HistoHorRepAver", "GridHistoMobAver"},
                               {"HistoRepuAver", "GridHistoMatAver"},
                               {"HistoRepExterna", "GridHistoRepExtAver"}};
    for (std::size_t i = 0; i < d.size(); ++i) {
      d[i].tabla = tablas[i][0];
      d[i].rejilla = tablas[i][1];
      // The live section and rights settings are cleared here, after the shared builders have run,
      // so the live descriptions keep theirs.
      d[i].seccion = nullptr;
      d[i].derechos = false;
    }
    return d;
  }();
  return descripciones[static_cast<std::size_t>(tipo)];
}

purchasing::TDocumentoLinea PadreRepuAverias(const calc::CalcContext& ctx, const TEditorAverias& editor) {
  return {kit::ClavesPadre(editor), kit::FechaLineaNueva(ctx, editor)};
}

}  // namespace averias
