/*
 * Previews the delivery receipt from the staged rows and leaves emptying them to the caller.
 */
#include "app/ppe/forms/informe_acta_epi.h"

#include "common/vista_previa_preparada.h"

namespace ppe {

void ImprimirActaEntregaEpi(const calc::CalcContext& ctx) {
  if (FilasActaEntregaEpi(ctx) == 0) return;
  common::MostrarVistaPreviaPreparada(InformeActaEntregaEpi(ctx), QStringLiteral("Acta de entrega"));
}

}  // namespace ppe
