/*
 * Hands PrepararSobreTabla a callback that lays out the page over the row source it is given, so
 * the rows come straight from the caller's table and nothing is queried here.
 */
#include "app/routes/informe_servicios_ruta.h"

#include <QDateTime>

#include "app/catalogues/informe_catalogo.h"

namespace routes {

platform::report::PreparedReport InformeServiciosRuta(const calc::CalcContext& ctx, engine::TEngineTable& servicios) {
  const QImage logo = ctx.Config().Logo_Activado ? catalogos::LogoInstalacion(ctx) : QImage();
  return catalogos::PrepararSobreTabla(servicios, [&](platform::report::RowSource& filas) {
    platform::report::Report r;
    r.title = QStringLiteral("Rutas (Servicios)");
    // Only the day comes from the context; the time is fixed at noon.
    r.SetPrintTime(QDateTime(ctx.Hoy(), QTime(12, 0)));
    catalogos::CabeceraCatalogo(r, ctx.Config(), r.title, logo);
    r.SetSource(&filas);
    platform::report::Band& titulo = r.ColumnHeader();
    titulo.height = 7;
    titulo.AddLabel({0, 1, 80, 5}, QStringLiteral("SERVICIO")).Bold();
    platform::report::Band& d = r.Detail();
    d.height = 6;
    d.AddDataText({0, 0, 120, 5}, QStringLiteral("SERVICIO"));
    return r.Prepare();
  });
}

}  // namespace routes
