/*
 * Prints the maintenance intervals staged in the local table ListaIntervalos. InformeIntervalos
 * first puts the table in the requested order, then hands PaginaPorValor a function that lays out
 * and prepares a report over the rows it is given, split by EMPRESA. The order comes first because
 * the company and vehicle groups break as the rows are read. ContadorIntervalos supplies the
 * counter line of the vehicle heading.
 */
#include "app/maintenance/informe_intervalos.h"

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "common/controles_fecha.h"
#include "platform/report/report.h"

namespace mantto {

// Kilometres win when both counters are above 0: 45000 km with 300 hours prints the kilometres
// only, 0 km with 12.5 hours the hours.
QString ContadorIntervalos(double km, double horas) {
  if (km > 0) return QStringLiteral("Kilómetros:  ") + common::FormatearNumero(km, 0);
  if (horas > 0) return QStringLiteral("Horas:  ") + common::FormatearNumero(horas, 2);
  return {};
}

platform::report::PreparedReport InformeIntervalos(const calc::CalcContext& ctx, const QString& indice) {
  calc::TTabla lista(ctx, calc::TBase::Local, "ListaIntervalos");
  // The report table keeps the task orders; the others list by vehicle and task.
  try {
    lista->SetIndexName(calc::Ansi(indice));
  } catch (const std::exception&) {
    // Reached only when the requested index is rejected; a failure here is not caught and reaches
    // the caller.
    lista->SetIndexName(indice.startsWith("Empre_") ? "Empre_Tarea" : "Matri_Tarea");
  }
  const QString titulo = QStringLiteral("Intervalos de Mantenimiento");
  const bool empresas = ctx.Config().Empre_Activa;
  auto preparar = [&](platform::report::RowSource& filas) {
    using platform::report::RowView;
    platform::report::Report r;
    r.title = titulo;
    r.SetSource(&filas);
    r.SetPrintTime(ctx.estado->Reloj.Ahora());
    catalogos::CabeceraCatalogo(r, ctx.Config(), titulo);
    platform::report::Group& empresa = r.AddGroupByField("EMPRESA");
    empresa.header.AddExpression({0, 0, 150, 6}, [](const RowView& v) { return v.Text("EMPRESA"); }).Bold();
    empresa.header.before_print = [empresas](platform::report::Band&, const RowView&) { return empresas; };
    platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
    vehiculo.repeat_header = true;
    vehiculo.header.height = 18;
    vehiculo.header
        .AddExpression({0, 0, 190, 6},
                       [](const RowView& v) {
                         return v.Text("S_MATRICULA") + ", " + v.Text("MARCA") + "  " + v.Text("MODELO");
                       })
        .Bold();
    vehiculo.header.AddExpression({0, 6, 60, 6}, [](const RowView& v) {
      return ContadorIntervalos(v.Value("KM_ACTUAL").toDouble(), v.Value("HORAS").toDouble());
    });
    vehiculo.header.AddExpression({65, 6, 50, 6},
                                  [](const RowView& v) { return "Código " + v.Text("COD_UNIDAD"); });
    vehiculo.header.AddExpression({115, 6, 75, 6},
                                  [](const RowView& v) { return "Tipo " + v.Text("TIPO_VEHI"); });
    const char* titulos[] = {"TAREA", "KILÓMETROS", "HORAS", "MESES", "DÍAS"};
    const char* campos[] = {"S_TAREA", "INTERVALOKM", "INTERVALOHORAS", "INTERVALOMESES", "INTERVALODIAS"};
    const double x[] = {0, 90, 115, 140, 165};
    const double ancho[] = {90, 25, 25, 25, 25};
    // The four arrays run in parallel, so a new column needs an entry in each and a higher bound.
    // The columns join without gaps: 90 + 25 = 115 starts the hours, and 165 + 25 = 190 is the
    // plate line's width.
    for (int i = 0; i < 5; ++i) {
      vehiculo.header.AddLabel({x[i], 12, ancho[i], 6}, QString::fromUtf8(titulos[i])).Bold();
      r.Detail().AddDataText({x[i], 0, ancho[i], 5}, campos[i]);
    }
    platform::report::Band& notas = r.Detail().Child();
    notas.height = 10;
    notas.AddExpression({0, 0, 15, 5}, [](const RowView&) { return QStringLiteral("Notas"); }).Bold();
    notas.AddDataText({15, 0, 175, 10}, "OBSERVACIONES").word_wrap = true;
    // Notes of nothing but spaces count as empty, so the task gets no notes band for them.
    notas.before_print = [](platform::report::Band&, const RowView& v) {
      return !v.Text("OBSERVACIONES").trimmed().isEmpty();
    };
    return r.Prepare();
  };
  return catalogos::PaginaPorValor(lista.t(), "EMPRESA", preparar);
}

}  // namespace mantto
