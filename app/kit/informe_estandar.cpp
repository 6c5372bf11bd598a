/*
 * Sets up a caller's report before its bands are added and owns nothing, so the rows behind filas
 * stay the caller's to keep.
 */
#include "app/kit/informe_estandar.h"

#include "app/kit/cabecera_informe.h"
#include "platform/report/standard_page.h"

namespace kit {

void PrepararInforme(platform::report::Report& r, const calc::CalcContext& ctx, const QString& titulo,
                     platform::report::RowSource* filas, std::optional<QRectF> lugarTitulo) {
  r.title = titulo;
  r.SetSource(filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  // The callback copies ctx, so it does not depend on this reference.
  platform::report::AddStandardPage(r, [ctx] { return kit::CabeceraInforme(ctx); });
  if (lugarTitulo) r.PageHeader().AddLabel(*lugarTitulo, titulo).Bold();
}

}  // namespace kit
