/*
 * Prints the personnel notice list for one kind of document. InformeAvisos picks the title and the
 * column format once, then PaginaPorValor splits the table by company and calls Preparar for each
 * part. Preparar lays out a complete report over the rows it is given, and the finished parts are
 * joined into one.
 */
#include "app/catalogues/informe_avisos_personal.h"

#include <QDateTime>
#include <vector>

#include "app/catalogues/avisos_personal.h"
#include "app/catalogues/informe_catalogo.h"
#include "platform/report/report.h"

namespace catalogos {

namespace {

struct TColumna {
  const char* titulo;
  const char* campo;
  double ancho;  // mm
};

struct TFormato {
  std::vector<TColumna> columnas;
  bool notas = false;  // "Observaciones" under the line when there are any
};

// The formats are built on the first call and kept, so the returned reference stays valid. The
// widths of a format add up to 181 mm at the most (puntos: 70 + 28 + 28 + 25 + 30), inside the 190
// mm that the shared header spans.
const TFormato& Formato(calc::TDocumentoPersonal documento) {
  using D = calc::TDocumentoPersonal;
  static const TFormato permiso{{{"Nombre", "CONDUCTOR", 70}, {"Permisos", "PER_CONDUCIR", 50},
                                 {"Renovado", "FECHA_RENOV", 30}, {"Caduca", "CADUCA_PER_CON", 30}}};
  static const TFormato tarjeta{
      {{"NOMBRE", "CONDUCTOR", 80}, {"RENOVADO", "FECHA_RENOV", 35}, {"CADUCIDAD", "CADUCA_TAR_CON", 35}}};
  static const TFormato puntos{{{"Nombre", "CONDUCTOR", 70}, {"Renovado", "FECHA_PUNTOS", 28},
                                {"Caduca", "CADUCA_PUNTOS", 28}, {"Puntos:", "PUNTOS_PER_CON", 25},
                                {"Días Validez:", "REVISAR_PUNTOS", 30}}};
  static const TFormato cap{{{"NOMBRE", "CONDUCTOR", 80}, {"RENOVADO", "FECHA_CAP", 30},
                             {"AÑOS VALIDEZ", "VALIDEZ_CAP", 30}, {"CADUCA", "CADUCA_CAP", 30}},
                            true};
  static const TFormato descarga{
      {{"NOMBRE", "CONDUCTOR", 80}, {"RENOVADO", "FECHA_RENOV", 35}, {"CADUCIDAD", "CADUCA_DESCARGA", 35}}};
  static const TFormato contrato{{{"NOMBRE", "CONDUCTOR", 80}, {"RENOVADO", "FECHA_ALTA", 30},
                                  {"MESES VALIDEZ", "DURACION_CONTRATO", 30}, {"CADUCA", "FECHA_BAJA", 30}},
                                 true};
  static const TFormato adr{{{"NOMBRE", "CONDUCTOR", 80}, {"RENOVADO", "FECHA_ADR", 30},
                             {"AÑOS VALIDEZ", "VALIDEZ_ADR", 30}, {"CADUCA", "CADUCA_ADR", 30}},
                            true};
  switch (documento) {
    case D::PermisoConducir: return permiso;
    case D::TarjetaTacografo: return tarjeta;
    case D::PuntosCarne: return puntos;
    case D::Cap: return cap;
    case D::DescargaTarjeta: return descarga;
    case D::Contrato: return contrato;
    case D::Adr: return adr;
  }
  // Reached only with a value outside the cases above; the driving permit's format then serves as
  // the fallback.
  return permiso;
}

platform::report::PreparedReport Preparar(const calc::CalcContext& ctx, platform::report::RowSource& filas,
                                          const QString& titulo, const TFormato& formato) {
  platform::report::Report r;
  r.title = titulo;
  // Noon of the context's day stands for the printing time, so the footer follows that date and
  // not the clock.
  r.SetPrintTime(QDateTime(ctx.Hoy(), QTime(12, 0)));
  CabeceraCatalogo(r, ctx.Config(), titulo, LogoInstalacion(ctx));
  r.SetSource(&filas);
  platform::report::Group& empresa = r.AddGroupByField(QStringLiteral("S_EMPRESA"));
  empresa.header.height = 7;
  empresa.header.AddDataText({0, 0, 150, 6}, QStringLiteral("S_EMPRESA")).Bold().PointSize(11);
  // The column titles hang from the company header as its child, so they are printed below the
  // company's name.
  platform::report::Band& titulos = empresa.header.Child();
  platform::report::Band& d = r.Detail();
  d.height = 5;
  double x = 0;
  // Titles and values share the running `x`, which keeps them aligned: the columns of `permiso`
  // start at 0, 70, 120 and 150 mm. Titles are read as UTF-8 because some carry accents; the field
  // names are plain ASCII.
  for (const TColumna& c : formato.columnas) {
    titulos.AddLabel({x, 0, c.ancho, 5}, QString::fromUtf8(c.titulo)).Bold();
    AddCampo(d, {x, 0, c.ancho, 5}, QString::fromLatin1(c.campo));
    x += c.ancho;
  }
  if (formato.notas) {
    AnadirNotas(d, QStringLiteral("Observaciones"), QStringLiteral("OBSERVACIONES"), 0, 30);
  }
  return r.Prepare();
}

}  // namespace

platform::report::PreparedReport InformeAvisos(const calc::CalcContext& ctx, calc::TDocumentoPersonal documento,
                                               engine::TEngineTable& avisos) {
  const QString titulo = DefinicionAviso(documento).titulo_informe;
  const TFormato& formato = Formato(documento);
  // The function captures by reference, which holds because PaginaPorValor has called it for every
  // company before it returns.
  return PaginaPorValor(avisos, "S_EMPRESA", [&](platform::report::RowSource& filas) {
    return Preparar(ctx, filas, titulo, formato);
  });
}

}  // namespace catalogos
