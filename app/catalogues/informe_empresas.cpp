/*
 * Prints the company records as blocks of labelled fields. InformeEmpresas opens the table in the
 * requested order and decides where the logo comes from, then either runs Listado once over all
 * rows or once per company name. Listado builds the same layout in both cases and differs only in
 * the rows and the picture it receives.
 */
#include "app/catalogues/informe_empresas.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/catalogues/logotipo_empresa.h"

namespace catalogos {

namespace {

platform::report::PreparedReport Listado(const calc::CalcContext& ctx, platform::report::RowSource& filas,
                                         const QImage& logo) {
  platform::report::Report r;
  r.title = QStringLiteral("Listado de Empresas");
  r.SetPrintTime(QDateTime(ctx.Hoy(), QTime(12, 0)));
  CabeceraCatalogo(r, ctx.Config(), r.title, logo);
  r.SetSource(&filas);
  platform::report::Band& d = r.Detail();
  // The last line of fields starts at 30 mm and is 5 high, so 36 leaves 1 mm before the notes.
  d.height = 36;
  const TDatoInforme datos[] = {
      {0, 0, "Empresa", "EMPRESA"},         {100, 0, "C.I.F/N.I.F", "CIF_NIF"},
      {0, 6, "Dirección", "DIRECCION"},     {0, 12, "Población", "POBLACION"},
      {100, 12, "Provincia", "PROVINCIA"},  {0, 18, "Cod. Postal", "COD_POSTAL"},
      {100, 18, "Contacto", "PER_CONTACTO"}, {0, 24, "Teléfonos", "TELEFONO1"},
      {60, 24, "", "TELEFONO2"},            {100, 24, "Fax:", "FAX"},
      {150, 24, "Móvil:", "MOVIL"},         {0, 30, "E_Mail", "E_MAIL"},
  };
  AnadirDatos(d, datos, 25, 70);
  // Unlike AnadirNotas, this band has no print condition, so the label appears for companies
  // without notes too.
  platform::report::Band& notas = d.Child();
  notas.AddLabel({0, 0, 25, 5}, QStringLiteral("Observaciones")).Bold();
  notas.AddDataText({25, 0, 160, 5}, QStringLiteral("OBSERVACIONES")).Stretch();
  return r.Prepare();
}

}  // namespace

platform::report::PreparedReport InformeEmpresas(const calc::CalcContext& ctx, const std::string& indice) {
  calc::TTabla empresas(ctx, calc::TBase::Principal, "Empresas");
  empresas->SetIndexName(indice);
  if (ctx.Config().Logo_Activado) {
    const QImage logo = LogoInstalacion(ctx);
    return PrepararSobreTabla(empresas.t(), [&](platform::report::RowSource& filas) { return Listado(ctx, filas, logo); });
  }
  // Each company on its own pages under its own logo.
  return PaginaPorValor(empresas.t(), "EMPRESA", [&](platform::report::RowSource& filas) {
    // The source must stand on a row before LOGOTIPO can be read; the first row supplies the logo
    // for the whole part.
    filas.First();
    const QVariant logo = filas.Value(QStringLiteral("LOGOTIPO"));
    // An invalid value becomes a null image, and the header is then laid out without a picture.
    return Listado(ctx, filas, logo.isValid() ? QImage::fromData(logo.toByteArray()) : QImage());
  });
}

}  // namespace catalogos
