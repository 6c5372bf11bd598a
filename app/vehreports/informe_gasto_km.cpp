/*
 * Turns the rows of GastoKm into a printed report grouped by plate. The table is walked twice
 * before any layout: once to add up the sums of each plate, once to find the dates for the title.
 * The bands then read the rows through a row source over the same table, while the footers take
 * their figures from the sums made beforehand, looked up by the plate of the current row.
 */
#include "app/vehreports/informe_gasto_km.h"

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/kit/cabecera_informe.h"
#include "common/controles_fecha.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace vehreports {

using platform::report::RowView;

// The two spaces go in once when either date is set, and each part brings its own leading space,
// so an upper date alone still stands three spaces off the name.
QString TituloGastoKm(const QDate& del, const QDate& al) {
  QString t = QStringLiteral("Gasto Kilómetro/Hora");
  if (del.isValid() || al.isValid()) t += QStringLiteral("  ");
  if (del.isValid()) t += QStringLiteral(" Del: ") + common::TextoFecha(del);
  if (al.isValid()) t += QStringLiteral(" Al: ") + common::TextoFecha(al);
  return t;
}

// The map collects by plate whatever the row order, so no index is set here; a plate's entry
// starts at 0 the first time it is met.
std::map<QString, TSumasInformeGastoKm> SumasInformeGastoKm(const calc::CalcContext& ctx) {
  std::map<QString, TSumasInformeGastoKm> sumas;
  calc::TTabla t(ctx, calc::TBase::Local, "GastoKm");
  for (t->First(); !t->Eof(); t->Next()) {
    TSumasInformeGastoKm& s = sumas[calc::Texto(t.Campo("S_MATRICULA"))];
    s.Km += calc::Numero(t.Campo("GASTO_KM"));
    s.Hora += calc::Numero(t.Campo("GASTO_HORA"));
  }
  return sumas;
}

QString CifraPieGastoKm(double suma) { return suma > 0 ? common::FormatearNumero(suma, 3) : QString(); }

namespace {

// A figure of a row with its field's three decimals; empty when the row
// carries none.
QString CifraFilaGastoKm(const RowView& v, const char* campo) {
  // A stored 0 is not null and prints as a figure here, while a footer sum of 0 prints blank
  // through CifraPieGastoKm.
  const QVariant x = v.Value(QString::fromLatin1(campo));
  return x.isNull() ? QString() : common::FormatearNumero(x.toDouble(), 3);
}

}  // namespace

platform::report::PreparedReport InformeGastoKm(const calc::CalcContext& ctx) {
  const std::map<QString, TSumasInformeGastoKm> sumas = SumasInformeGastoKm(ctx);
  calc::TTabla t(ctx, calc::TBase::Local, "GastoKm");
  // The group breaks whenever S_MATRICULA changes, so the rows of a plate must come together. A
  // plate split in two would print two footers, each with the sum of the whole plate.
  t->SetIndexName("Orden_Matri");
  // The computation's dates (rows without figures carry none) give the
  // title the page header and footer print.
  QDate del, al;
  // Each date is taken from the first row that has a valid one, so the two may come from different
  // rows.
  for (t->First(); !t->Eof(); t->Next()) {
    if (!del.isValid()) del = calc::Fecha(t.Campo("FECHA_DEL"));
    if (!al.isValid()) al = calc::Fecha(t.Campo("FECHA_AL"));
  }
  const QString titulo = TituloGastoKm(del, al);
  t->First();
  platform::binding::TDataSetRows filas(t.t());
  platform::report::Report r;
  r.SetSource(&filas);
  r.title = titulo;
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::StandardPageOptions opciones;
  opciones.page_template = QStringLiteral("Pág. %1");
  platform::report::AddStandardPage(
      r, [ctx] { return kit::CabeceraInforme(ctx, catalogos::LogoInstalacion(ctx), true); }, opciones);

  platform::report::Group& grupo = r.AddGroupByField("S_MATRICULA");
  grupo.repeat_header = true;
  platform::report::Band& gh = grupo.header;
  gh.AddLabel({0, 1, 22, 5}, QStringLiteral("Matrícula:")).Bold();
  gh.AddDataText({22, 1, 60, 5}, QStringLiteral("S_MATRICULA")).Bold();
  const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
  gh.AddLabel({0, 8, 70, 5}, QStringLiteral("CONCEPTO")).Bold();
  gh.AddLabel({75, 8, 45, 5}, QStringLiteral("GASTO KILOMETRO")).Bold().Align(derecha);
  gh.AddLabel({125, 8, 45, 5}, QStringLiteral("GASTO HORA")).Bold().Align(derecha);
  gh.AddLine({0, 13.5, 190, 13.5});
  gh.height = 15;

  platform::report::Band& d = r.Detail();
  d.AddDataText({0, 0, 70, 5}, QStringLiteral("CONCEPTO"));
  d.AddExpression({75, 0, 45, 5}, [](const RowView& v) { return CifraFilaGastoKm(v, "GASTO_KM"); })
      .Named(QStringLiteral("GASTO_KM"))
      .Align(derecha);
  d.AddExpression({125, 0, 45, 5}, [](const RowView& v) { return CifraFilaGastoKm(v, "GASTO_HORA"); })
      .Named(QStringLiteral("GASTO_HORA"))
      .Align(derecha);
  d.height = 5;

  platform::report::Band& pie = grupo.footer;
  pie.AddLine({0, 0.5, 190, 0.5});
  pie.AddLabel({0, 1, 70, 5}, QStringLiteral("Total:")).Bold();
  // The lambda holds its own copy of the sums. A plate not found gives sums of 0, which the footer
  // prints as blanks.
  const auto suma = [sumas](const RowView& v) {
    const auto it = sumas.find(v.Text(QStringLiteral("S_MATRICULA")));
    return it == sumas.end() ? TSumasInformeGastoKm{} : it->second;
  };
  pie.AddExpression({75, 1, 45, 5}, [suma](const RowView& v) { return CifraPieGastoKm(suma(v).Km); })
      .Named(QStringLiteral("QrlTotalGastoKm"))
      .Bold()
      .Align(derecha);
  pie.AddExpression({125, 1, 45, 5}, [suma](const RowView& v) { return CifraPieGastoKm(suma(v).Hora); })
      .Named(QStringLiteral("QrlTotalGastoHora"))
      .Bold()
      .Align(derecha);
  pie.height = 8;
  return r.Prepare();
}

}  // namespace vehreports
