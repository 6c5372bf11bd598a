/*
 * Lays out the whole company report in its constructor: print time, shared header and footer, the
 * title as column header, then one detail block per company.
 */
#include "app/vehicles/empresas_servicio_informe.h"

#include <QDateTime>


namespace vehicles {

TInformeEmpreServ::TInformeEmpreServ(const calc::CalcContext& ctx, engine::TEngineTable& empresas)
    : TInformeTabla(empresas) {
  platform::report::Report& r = Informe();
  r.title = QStringLiteral("Listado de Empresas de Servicios");
  // The context's day with a fixed noon, so the printed time does not follow the clock.
  r.SetPrintTime(QDateTime(ctx.Hoy(), QTime(12, 0)));
  CabeceraPieInformeVehiculos(r, ctx);
  platform::report::Band& columnas = r.ColumnHeader();
  columnas.AddLabel({0, 0, 190, 6}, r.title).Bold().Align(Qt::AlignHCenter);
  columnas.AddLine(QLineF(0, 6.5, 190, 6.5));
  columnas.height = 8;
  platform::report::Band& d = r.Detail();
  // The rows step down by 6, from 0 to 24; the notes continue at 30.
  AnadirDatos(d,
              {{0, 0, "Empresa", "EMPRESA"},
               {0, 6, "Dirección", "DIRECCION"},
               {110, 6, "Provincia", "PROVINCIA"},
               {0, 12, "Contacto", "PER_CONTACTO"},
               {110, 12, "Población", "POBLACION"},
               {0, 18, "Cod. Postal", "COD_POSTAL"},
               {60, 18, "Teléfonos", "TELEFONO1"},
               {110, 18, "", "TELEFONO2"},
               {0, 24, "Fax:", "FAX"},
               {60, 24, "Móvil:", "MOVIL"},
               {110, 24, "E_Mail", "E_MAIL"}},
              22, 55, false);
  d.AddLabel({0, 30, 22, 5}, QStringLiteral("Observaciones")).Bold();
  // Starts after the 22-wide label and fills the remaining 168 of 190.
  d.AddDataText({22, 30, 168, 5}, QStringLiteral("NOTAS")).Stretch();
  d.AddLine(QLineF(0, 36, 190, 36));
  d.height = 37;
}

}  // namespace vehicles
