#include "app/kit/descripciones_lineas.h"

namespace kit {

TDescripcionLineas DescripcionManoObra(const char* tabla, const char* rejilla, const char* seccion,
                                       const char* titulo_fecha) {
  TDescripcionLineas d{tabla,
                       rejilla,
                       seccion,
                       "NOTAS",
                       "Fecha",
                       true,
                       QStringLiteral("Error al editar Horas Trabajadas."),
                       QStringLiteral("Error al eliminar Horas Trabajadas."),
                       QStringLiteral("La base de datos de Horas Trabajadas está vacía."),
                       ColumnasManoObra(titulo_fecha),
                       EtiquetasManoObra()};
  d.totales = TTotalesLineas::ManoObra;
  return d;
}

TDescripcionLineas DescripcionMateriales(const char* tabla, const char* rejilla, const char* seccion,
                                         std::vector<TColumnaLinea> columnas) {
  TDescripcionLineas d{tabla,
                       rejilla,
                       seccion,
                       "NOTAS",
                       "Fecha",
                       true,
                       QStringLiteral("Error al editar Materiales."),
                       QStringLiteral("Error al eliminar Materiales."),
                       QStringLiteral("La base de datos de Materiales está vacía."),
                       std::move(columnas),
                       {}};
  d.piezas = true;
  return d;
}

}  // namespace kit
