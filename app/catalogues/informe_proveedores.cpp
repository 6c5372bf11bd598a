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
    d.height = 32;
    const struct {
      double x, y;
      const char* etiqueta;
      const char* campo;
    } datos[] = {
        {0, 0, "Proveedor", "PROVEEDOR"},       {120, 0, "NIF/CIF", "NIF"},
        {0, 6, "Dirección", "DIRECCION"},       {120, 6, "Cod. Postal", "COPOSTAL"},
        {0, 12, "Población", "POBLACION"},      {120, 12, "Provincia", "PROVINCIA"},
        {0, 18, "Teléfono", "TELEFONO"},        {60, 18, "Fax", "FAX"},
        {120, 18, "Num. Cuenta", "NUM_CUENTA"}, {0, 24, "E-Mail", "EMAL"},
        {60, 24, "Web", "WEB"},                 {120, 24, "Tipo Repuesto", "TIPO_RECAMBIO"},
    };
    for (const auto& dato : datos) {
      d.AddLabel({dato.x, dato.y, 22, 5}, QString::fromUtf8(dato.etiqueta)).Bold();
      d.AddDataText({dato.x + 22, dato.y, dato.x == 120 ? 68.0 : dato.y == 0 ? 96.0 : 38.0, 5}, QString::fromLatin1(dato.campo));
    }
    d.AddLine({0, 31, 190, 31}, 0.2);
    platform::report::Band& notas = d.Child();
    notas.AddLabel({0, 0, 28, 5}, QStringLiteral("Observaciones")).Bold();
    notas.AddDataText({28, 0, 160, 5}, QStringLiteral("OBSERVACIONES")).Stretch();
    notas.before_print = [](platform::report::Band&, const platform::report::RowView& f) {
      return !f.Text(QStringLiteral("OBSERVACIONES")).trimmed().isEmpty();
    };
    return r.Prepare();
  });
}

}  // namespace catalogos
