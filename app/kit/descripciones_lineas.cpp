/*
 * Builds the labour and parts descriptions from one helper that fills what they share, then sets
 * on the result what differs: the totals kind for labour, the parts flag for materials.
 */
#include "app/kit/descripciones_lineas.h"

namespace kit {

namespace {

// `lineas`: what the messages call the lines ("Horas Trabajadas").
TDescripcionLineas Descripcion(const char* tabla, const char* rejilla, const char* seccion,
                               const QString& lineas, std::vector<TColumnaLinea> columnas,
                               std::vector<QString> etiquetas) {
  // The values are matched to the members by position, so adding or reordering a member of
  // TDescripcionLineas means changing this list too. `lineas` goes into three messages:
  // "Materiales" gives "Error al editar Materiales.".
  return {tabla,
          rejilla,
          seccion,
          "NOTAS",
          "Fecha",
          true,
          "Error al editar " + lineas + ".",
          "Error al eliminar " + lineas + ".",
          "La base de datos de " + lineas + QStringLiteral(" está vacía."),
          std::move(columnas),
          std::move(etiquetas)};
}

}  // namespace

TDescripcionLineas DescripcionManoObra(const char* tabla, const char* rejilla, const char* seccion,
                                       const char* titulo_fecha) {
  TDescripcionLineas d = Descripcion(tabla, rejilla, seccion, QStringLiteral("Horas Trabajadas"),
                                     ColumnasManoObra(titulo_fecha), EtiquetasManoObra());
  d.totales = TTotalesLineas::ManoObra;
  return d;
}

TDescripcionLineas DescripcionMateriales(const char* tabla, const char* rejilla, const char* seccion,
                                         std::vector<TColumnaLinea> columnas) {
  // The empty list leaves the parts without total labels, and `totales` keeps its default.
  TDescripcionLineas d =
      Descripcion(tabla, rejilla, seccion, QStringLiteral("Materiales"), std::move(columnas), {});
  d.piezas = true;
  return d;
}

}  // namespace kit
