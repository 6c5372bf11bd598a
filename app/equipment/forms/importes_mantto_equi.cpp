/*
 * Describes the sheet to the shared kit builder as three groups, each pairing a table of label
 * names with its table of captions, and adds the total label under a heading of its own.
 */
#include "app/equipment/forms/importes_mantto_equi.h"

#include "app/kit/forms/hoja_importes.h"
#include "app/maintenance/pagina_mantenimiento.h"
#include "app/maintenance/titulos_importes_mantto.h"

namespace equipos {

QWidget* CrearImportesManttoEqui(const QString& total) {
  return kit::CrearHojaImportes(
      {{QStringLiteral(" Mano de Obra "), mantto::kEtiquetasManoObra, mantto::kTitulosManoObra},
       {QStringLiteral(" Materiales "), mantto::kEtiquetasMateriales, mantto::kTitulosMateriales},
       {QStringLiteral(" Trabajos Externos  "), mantto::kEtiquetasTrabajoExterno, mantto::kTitulosTrabajoExterno}},
      total, QStringLiteral(" Importe Total "));
}

}  // namespace equipos
