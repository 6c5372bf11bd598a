/*
 * Lays out one block per supplier row and prepares it as a finished report. PrepararSobreTabla
 * supplies the rows, and the report is built and prepared entirely inside the callback because it
 * only borrows that row source through a pointer.
 */
#include "app/catalogues/informe_proveedores.h"

#include <QDateTime>

#include "app/catalogues/informe_catalogo.h"
#include "platform/report/report.h"

namespace catalogos {

platform::report::PreparedReport InformeProveedores(const calc::CalcContext& ctx, engine::TEngineTable& proveedores) {
  return PrepararSobreTabla(proveedores, [&](platform::report::RowSource& filas) {
    platform::report::Report r;
    r.title = QStringLiteral("Proveedores");
    r.SetPrintTime(QDateTime(ctx.Hoy(), QTime(12, 0)));
    CabeceraCatalogo(r, ctx.Config(), r.title, LogoInstalacion(ctx));
    r.SetSource(&filas);
    platform::report::Band& d = r.Detail();
    // Five lines of data start 6 mm apart, from 0 to 24, and the closing rule at 31 falls just
    // inside the 32 mm block; a further line would need both figures raised.
    d.height = 32;
    const TDatoInforme datos[] = {
        {0, 0, "Proveedor", "PROVEEDOR", 96},       {120, 0, "NIF/CIF", "NIF", 68},
        {0, 6, "Dirección", "DIRECCION"},           {120, 6, "Cod. Postal", "COPOSTAL", 68},
        {0, 12, "Población", "POBLACION"},          {120, 12, "Provincia", "PROVINCIA", 68},
        {0, 18, "Teléfono", "TELEFONO"},            {60, 18, "Fax", "FAX"},
        {120, 18, "Num. Cuenta", "NUM_CUENTA", 68}, {0, 24, "E-Mail", "EMAL"},
        {60, 24, "Web", "WEB"},                     {120, 24, "Tipo Repuesto", "TIPO_RECAMBIO", 68},
    };
    AnadirDatos(d, datos, 22, 38);
    d.AddLine({0, 31, 190, 31}, 0.2);
    AnadirNotas(d, QStringLiteral("Observaciones"), QStringLiteral("OBSERVACIONES"));
    return r.Prepare();
  });
}

}  // namespace catalogos
