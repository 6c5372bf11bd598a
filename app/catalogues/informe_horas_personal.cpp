/*
 * Prints the hours worked per person from the local table ListaHorTraPer, either in detail with
 * amounts or as hours per day. InformeHorasTrabajo first gathers everything the pages share: the
 * sums, the rates by code and the logo. Preparar then builds one report over all rows or one per
 * company. The footers do not add anything up while printing; they look up the sums computed
 * beforehand, using the company, operator and date of the current row as the key.
 */
#include "app/catalogues/informe_horas_personal.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QVariant>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/shell/estado_programa.h"
#include "common/controles_fecha.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"

namespace catalogos {

namespace {

using platform::report::Band;
using platform::report::Report;
using platform::report::RowView;

const QString kTitulo = QStringLiteral("Horas de trabajo Operarios");

QString Empresa(const RowView& f) { return f.Text(QStringLiteral("S_EMPRESA")); }
QString Operario(const RowView& f) { return f.Text(QStringLiteral("S_OPERARIO")); }
// The result is part of the key into the sums by day, so it has to equal the date SumasListaHoras
// stored for the same row.
QDate Dia(const RowView& f) {
  const QVariant v = f.Value(QStringLiteral("FECHA"));
  return v.canConvert<QDate>() ? v.toDate() : QDate();
}

void Sumar(TSumasHoras& s, double horas, double descuento, double base, double impuestos, double total) {
  s.horas += horas;
  s.descuento += descuento;
  s.base += base;
  s.impuestos += impuestos;
  s.total += total;
}

// The rate of each code of a rate catalogue (Descuentos, Impuestos).
std::map<int, double> Tasas(const calc::CalcContext& ctx, const std::string& tabla, const std::string& campo) {
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo, " + campo + " From " + tabla});
  engine::TEngineQuery& r = q.Abrir();
  std::map<int, double> tasas;
  // If a code came up twice, the last row read would win.
  for (r.First(); !r.Eof(); r.Next()) tasas[calc::Entero(r.FieldByName("CODIGO"))] = calc::Numero(r.FieldByName(campo));
  return tasas;
}

// The picture in the logo's place when the installation's logo is not in
// use: the program's own picture of the pictures folder, when there.
QImage Logo(const calc::CalcContext& ctx) {
  // Without the installation's logo and without the picture file the image is null, and the header
  // prints text only.
  if (ctx.Config().Logo_Activado) return LogoInstalacion(ctx);
  const QString propia = QDir(ctx.estado->RutaImagenes()).filePath(QStringLiteral("Imagen.jpg"));
  return QFileInfo::exists(propia) ? QImage(propia) : QImage();
}

// The columns of the detailed layout: title, x, width (mm).
struct TColumna {
  const char* titulo;
  double x, ancho;
};
// Each column starts where the one before it ends, for example 22 + 28 = 50 for HORAS, and the
// last one ends at 252 mm. Changing one width means moving every column after it.
constexpr TColumna kFecha{"FECHA", 0, 22}, kMatricula{"MATRICULA", 22, 28}, kHoras{"HORAS", 50, 22},
    kPrecio{"PRECIO", 72, 22}, kTipoDescuento{"% DESCTO.", 94, 22}, kDescuento{"DESCUENTO", 116, 26},
    kBase{"BASE IMPONIBLE", 142, 32}, kTipoImpuesto{"% IMPUESTOS", 174, 24}, kImpuestos{"IMPUESTOS", 198, 26},
    kTotal{"TOTAL", 224, 28};

QRectF Celda(const TColumna& c, double y = 0, double alto = 5) { return {c.x, y, c.ancho, alto}; }

// A band's five sums under their columns, after `etiqueta`.
void FilaSumas(Band& b, const QString& etiqueta, std::function<TSumasHoras(const RowView&)> sumas) {
  b.height = 7;
  // 48 mm covers the date and plate columns and stops just short of HORAS at 50, where the first
  // sum is printed.
  b.AddLabel({kFecha.x, 1, 48, 5}, etiqueta).Bold();
  // Each entry pairs a column with the member of TSumasHoras printed under it, so one loop serves
  // all five sums.
  const struct {
    TColumna columna;
    double TSumasHoras::*suma;
  } columnas[] = {{kHoras, &TSumasHoras::horas},
                  {kDescuento, &TSumasHoras::descuento},
                  {kBase, &TSumasHoras::base},
                  {kImpuestos, &TSumasHoras::impuestos},
                  {kTotal, &TSumasHoras::total}};
  for (const auto& c : columnas) {
    // `sumas` is copied into every expression, because they are evaluated during Prepare, after
    // this function has returned.
    b.AddExpression(Celda(c.columna, 1), [sumas, suma = c.suma](const RowView& f) {
       return common::FormatearImporte(sumas(f).*suma);
     }).Bold().Align(Qt::AlignRight | Qt::AlignVCenter);
  }
  b.AddLine({0, 0.5, kTotal.x + kTotal.ancho, 0.5}, 0.2);
}

// One run of the report over `filas` (all rows, or one company's).
platform::report::PreparedReport Preparar(const calc::CalcContext& ctx, platform::report::RowSource& filas,
                                          bool solo_horas, bool resumen, const TSumasListaHoras& sumas,
                                          const std::map<int, double>& descuentos,
                                          const std::map<int, double>& impuestos, const QImage& logo) {
  Report r;
  r.title = kTitulo;
  // The hours-only layout needs little width; the detailed one is 252 mm wide and goes on a
  // landscape page.
  r.page.orientation = solo_horas ? QPageLayout::Portrait : QPageLayout::Landscape;
  r.SetPrintTime(QDateTime(ctx.Hoy(), QTime(12, 0)));
  CabeceraCatalogo(r, ctx.Config(), kTitulo, logo);
  r.SetSource(&filas);
  const bool empresas = ctx.Config().Empre_Activa;
  // These lookups refer to `sumas` without copying it, which holds because Prepare runs before
  // this function returns. A key that is not found gives zeros.
  auto de_empresa = [&sumas](const RowView& f) {
    const auto it = sumas.empresa.find(Empresa(f));
    return it == sumas.empresa.end() ? TSumasHoras{} : it->second;
  };
  auto de_operario = [&sumas](const RowView& f) {
    const auto it = sumas.operario.find({Empresa(f), Operario(f)});
    return it == sumas.operario.end() ? TSumasHoras{} : it->second;
  };
  platform::report::Group& empresa = r.AddGroupByField(QStringLiteral("S_EMPRESA"));
  empresa.header.AddDataText({0, 0, 150, 6}, QStringLiteral("S_EMPRESA")).Bold().PointSize(11);
  // Without companies in use only the name is hidden; the rows are still grouped by S_EMPRESA.
  empresa.header.before_print = [empresas](Band&, const RowView&) { return empresas; };
  platform::report::Group& operario = r.AddGroupByField(QStringLiteral("S_OPERARIO"));
  operario.header.AddLabel({0, 0, 22, 6}, QStringLiteral("Operario:")).Bold();
  operario.header.AddDataText({22, 0, 120, 6}, QStringLiteral("S_OPERARIO")).Bold();
  Band& titulos = operario.header.Child();
  if (solo_horas) {
    const double horas_x = 40;
    titulos.AddLabel({0, 0, 30, 5}, QStringLiteral("FECHA")).Bold();
    titulos.AddLabel({horas_x, 0, 25, 5}, QStringLiteral("HORAS")).Bold().Align(Qt::AlignRight | Qt::AlignVCenter);
    // A third group, by date, turns all the rows of a day into one printed line: its header is
    // off, the detail is suppressed below, and only its footer appears. Two rows of 3 and 4.5
    // hours on one day print as a single 7.5.
    platform::report::Group& dia = r.AddGroupByField(QStringLiteral("FECHA"));
    dia.header.enabled = false;
    dia.footer.height = 5;
    AddCampo(dia.footer, {0, 0, 30, 5}, QStringLiteral("FECHA"));
    dia.footer.AddExpression({horas_x, 0, 25, 5}, [&sumas](const RowView& f) {
      const auto it = sumas.dia.find({Empresa(f), Operario(f), Dia(f)});
      return common::FormatearImporte(it == sumas.dia.end() ? 0.0 : it->second);
    }).Align(Qt::AlignRight | Qt::AlignVCenter);
    // The rows still pass through the detail band, which drives the groups, but none of them is
    // printed.
    r.Detail().before_print = [](Band&, const RowView&) { return false; };
    auto horas = [horas_x](Band& b, const QString& etiqueta, std::function<TSumasHoras(const RowView&)> s) {
      b.height = 7;
      b.AddLabel({0, 1, 38, 5}, etiqueta).Bold();
      b.AddExpression({horas_x, 1, 25, 5}, [s](const RowView& f) { return common::FormatearImporte(s(f).horas); })
          .Bold()
          .Align(Qt::AlignRight | Qt::AlignVCenter);
    };
    horas(operario.footer, QStringLiteral("Totales operario"), de_operario);
    horas(empresa.footer, QStringLiteral("Totales Empresa"), de_empresa);
    // The overall sums belong only to the run that closes the report, which the caller marks with
    // `resumen`.
    if (resumen) horas(r.Summary(), QStringLiteral("Totales"), [&sumas](const RowView&) { return sumas.total; });
    // The hours-only layout ends here; what follows builds the detailed one.
    return r.Prepare();
  }
  for (const TColumna* c : {&kFecha, &kMatricula, &kHoras, &kPrecio, &kTipoDescuento, &kDescuento, &kBase,
                            &kTipoImpuesto, &kImpuestos, &kTotal}) {
    titulos.AddLabel(Celda(*c), QString::fromLatin1(c->titulo)).Bold();
  }
  Band& d = r.Detail();
  d.height = 5;
  AddCampo(d, Celda(kFecha), QStringLiteral("FECHA"));
  d.AddDataText(Celda(kMatricula), QStringLiteral("S_MATRICULA"));
  auto importe = [&d](const TColumna& c, const char* campo) {
    // The field name is copied because the expression outlives this call. A value that does not
    // convert to a number prints as zero.
    d.AddExpression(Celda(c), [campo = QString::fromLatin1(campo)](const RowView& f) {
       return common::FormatearImporte(f.Value(campo).toDouble());
     }).Align(Qt::AlignRight | Qt::AlignVCenter);
  };
  auto tasa = [&d](const TColumna& c, const char* campo, const std::map<int, double>& tasas) {
    // The row holds a code, and the rate printed is the one filed under it. An unknown code leaves
    // the cell blank instead of showing a zero rate. `tasas` is held by reference to the caller's
    // map, which lasts until Prepare is done.
    d.AddExpression(Celda(c), [campo = QString::fromLatin1(campo), &tasas](const RowView& f) {
       const auto it = tasas.find(f.Value(campo).toInt());
       return it == tasas.end() ? QString() : common::FormatearImporte(it->second);
     }).Align(Qt::AlignRight | Qt::AlignVCenter);
  };
  importe(kHoras, "HORAS_TRABAJO");
  importe(kPrecio, "PRECIO_HORA");
  tasa(kTipoDescuento, "TIPO_DESCUENTO", descuentos);
  importe(kDescuento, "DESCUENTO");
  importe(kBase, "BASE_IMPONIBLE");
  tasa(kTipoImpuesto, "TIPO_IMPUESTO", impuestos);
  importe(kImpuestos, "IMPUESTOS");
  importe(kTotal, "TOTAL");
  // The notes start under the plate column: the label at 22 mm, the text from 36 to 190.
  AnadirNotas(d, QStringLiteral("Notas:"), QStringLiteral("NOTAS"), kMatricula.x, 14);
  FilaSumas(operario.footer, QStringLiteral("Totales operario"), de_operario);
  FilaSumas(empresa.footer, QStringLiteral("Totales Empresa"), de_empresa);
  if (resumen) FilaSumas(r.Summary(), QStringLiteral("Totales"), [&sumas](const RowView&) { return sumas.total; });
  return r.Prepare();
}

}  // namespace

// One walk over the table fills the sums at every level. Two rows of 3 and 4.5 hours for one
// operator add 7.5 to the operator, to the company and to the total.
TSumasListaHoras SumasListaHoras(const calc::CalcContext& ctx) {
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaHorTraPer");
  TSumasListaHoras s;
  for (lista->First(); !lista->Eof(); lista->Next()) {
    const QString empresa = calc::Texto(lista.Campo("S_EMPRESA"));
    const QString operario = calc::Texto(lista.Campo("S_OPERARIO"));
    const double horas = calc::Numero(lista.Campo("HORAS_TRABAJO"));
    const double importes[] = {horas, calc::Numero(lista.Campo("DESCUENTO")),
                               calc::Numero(lista.Campo("BASE_IMPONIBLE")), calc::Numero(lista.Campo("IMPUESTOS")),
                               calc::Numero(lista.Campo("TOTAL"))};
    // The operator's key includes the company, so the same name in two companies is summed
    // separately. A key seen for the first time is created by the lookup itself before the row is
    // added.
    for (TSumasHoras* suma : {&s.operario[{empresa, operario}], &s.empresa[empresa], &s.total}) {
      Sumar(*suma, importes[0], importes[1], importes[2], importes[3], importes[4]);
    }
    // The hours-only layout prints nothing but hours, so this is the only figure kept by day.
    s.dia[{empresa, operario, calc::Fecha(lista.Campo("FECHA"))}] += horas;
  }
  return s;
}

platform::report::PreparedReport InformeHorasTrabajo(const calc::CalcContext& ctx, bool solo_horas) {
  // The sums, rates and logo are computed once and stay alive in this function while every run of
  // Preparar refers to them.
  const TSumasListaHoras sumas = SumasListaHoras(ctx);
  const std::map<int, double> descuentos = Tasas(ctx, "Descuentos", "DESCUENTO");
  const std::map<int, double> impuestos = Tasas(ctx, "Impuestos", "IMPUESTOS");
  const QImage logo = Logo(ctx);
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaHorTraPer");
  lista->SetIndexName("Orden_Personal");
  // With no rows the result is an empty report, without even a page header.
  if (lista->IsEmpty()) return {};
  if (!ctx.Config().Empre_Activa) {
    // Without companies there is a single run over all the rows, so it always carries the overall
    // sums.
    return PrepararSobreTabla(lista.t(), [&](platform::report::RowSource& filas) {
      return Preparar(ctx, filas, solo_horas, true, sumas, descuentos, impuestos, logo);
    });
  }
  // A new page per company; the overall sums after the last one.
  std::size_t quedan = sumas.empresa.size();
  return PaginaPorValor(lista.t(), "S_EMPRESA", [&](platform::report::RowSource& filas) {
    // `quedan` starts at the number of different companies and drops by one per part, so only the
    // last part gets the overall sums: with three companies it goes 2, 1, 0. This relies on
    // PaginaPorValor calling once for each company counted in `sumas.empresa`.
    return Preparar(ctx, filas, solo_horas, --quedan == 0, sumas, descuentos, impuestos, logo);
  });
}

}  // namespace catalogos
