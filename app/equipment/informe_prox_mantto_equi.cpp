/*
 * Copies one machine's next-maintenance rows into a local list table and prints a report from it,
 * headed by plate. The two steps share only ListaProxManttoEqui: PrepararProxManttoEquiVista has
 * to run first, as InformeProxManttoEqui takes no machine and prints whatever the table holds.
 * Printing reads the sorted list into memory as typed values, lays out bands whose expressions
 * look fields up by name, and prepares the report before returning. An empty list ends in a
 * message and nullopt.
 */
#include "app/equipment/informe_prox_mantto_equi.h"

#include "app/calc/calc_datos.h"
#include "app/kit/cabecera_informe.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/report/report.h"
#include "platform/report/row_source.h"
#include "platform/report/standard_page.h"

namespace equipos {

using calc::TBase;
using calc::TConsulta;
using platform::report::MemoryRows;
using platform::report::RowView;

// The list is emptied before the machine is looked up, so an unknown code returns 0 and leaves no
// rows of an earlier machine to be printed.
int PrepararProxManttoEquiVista(const calc::CalcContext& ctx, int equipo) {
  TConsulta vaciar(ctx, TBase::Local, {"Delete from ListaProxManttoEqui"});
  vaciar.Ejecutar();
  TConsulta e(ctx, TBase::Principal, {"Select * Into Memory DbEquiProx from Equipos1", "Where Codigo = :e"});
  e.Param("e").SetAsInteger(equipo);
  e.Abrir();
  if (e.q().IsEmpty()) return 0;
  // The report sorts by Codigo last and CODIGO isn't set below, so the task order chosen here
  // reaches the paper only through the order in which the rows are appended.
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbProxEqui from ProxManttoEqui", "Where Cod_Equipo = :e", "Order By S_Tarea, Codigo"});
  q.Param("e").SetAsInteger(equipo);
  calc::TTabla lista(ctx, TBase::Local, "ListaProxManttoEqui");
  int filas = 0;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    lista->Append();
    // The machine's data is repeated on each staged row because the report reads the list alone.
    lista.Campo("EMPRESA").Assign(e.Campo("S_EMPRESA"));
    lista.Campo("S_EQUIPO").Assign(e.Campo("S_TIPO_EQUI"));
    lista.Campo("HORAS").Assign(e.Campo("HORAS_TRABAJO"));
    lista.Campo("MATRI_EQUI").Assign(e.Campo("MATRI_EQUI"));
    lista.Campo("COD_EQUI").Assign(e.Campo("COD_EQUIPO"));
    lista.Campo("MARCA_EQUI").Assign(e.Campo("S_MARCA_EQUI"));
    lista.Campo("MODELO_EQUI").Assign(e.Campo("S_MODELO_EQUI"));
    lista.Campo("TAREA").Assign(q.Campo("S_TAREA"));
    // The dates only when set.
    if (calc::Fecha(q.Campo("FECHA")).isValid()) lista.Campo("FECHA").Assign(q.Campo("FECHA"));
    if (calc::Fecha(q.Campo("FECHAPROXMANTTO")).isValid())
      lista.Campo("FECHAPROXMANTTO").Assign(q.Campo("FECHAPROXMANTTO"));
    lista.Campo("HORASPROXMANTTO").Assign(q.Campo("HORASPROXMANTTO"));
    lista->Post();
    ++filas;
  }
  return filas;
}

std::optional<platform::report::PreparedReport> InformeProxManttoEqui(const calc::CalcContext& ctx) {
  // One flag picks both the sort and, further down, the company group; the two must agree so that
  // a company's rows come together under one heading.
  const bool empresas = ctx.Config().Empre_Equi_Activa;
  TConsulta q(ctx, TBase::Local,
              {"Select * Into Memory DbListaProxEqui from ListaProxManttoEqui",
               empresas ? "Order By Empresa, Matri_Equi, Codigo" : "Order By Matri_Equi, Codigo"});
  q.Abrir();
  if (q.q().IsEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Error);
    return std::nullopt;
  }
  const QStringList campos = {"EMPRESA",   "S_EQUIPO", "HORAS", "MATRI_EQUI",      "COD_EQUI",       "MARCA_EQUI",
                              "MODELO_EQUI", "FECHA",  "TAREA", "FECHAPROXMANTTO", "HORASPROXMANTTO"};
  MemoryRows filas(campos);
  for (; !q.q().Eof(); q.q().Next()) {
    std::vector<QVariant> fila;
    for (const QString& c : campos) {
      const engine::TField& f = q.Campo(c.toStdString());
      if (c == "HORAS" || c == "HORASPROXMANTTO") {
        fila.emplace_back(calc::Numero(f));
      } else if (c == "FECHA" || c == "FECHAPROXMANTTO") {
        fila.emplace_back(calc::Fecha(f));
      } else {
        fila.emplace_back(calc::Texto(f));
      }
    }
    filas.AddRow(std::move(fila));
  }
  platform::report::Report r;
  r.title = QStringLiteral("Próximo Mantenimiento de Equipos");
  // The report is given the address of a local, so it has to be prepared before this function
  // returns.
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::AddStandardPage(r, [ctx] { return kit::CabeceraInforme(ctx); });
  r.PageHeader().AddLabel({60, 14, 130, 7}, r.title).Bold();
  if (empresas) {
    platform::report::Group& empresa = r.AddGroupByField("EMPRESA");
    empresa.new_page_after_footer = true;  // each company on its own pages
    empresa.header.AddExpression({0, 0, 150, 6}, [](const RowView& v) { return v.Text("EMPRESA"); }).Bold();
  }
  platform::report::Group& equipo = r.AddGroupByField("MATRI_EQUI");
  equipo.repeat_header = true;  // a machine going on to a new page heads it again
  // Room for two lines: the machine's data from 0 to 6 and the column titles from 7 to 13.
  equipo.header.height = 13;
  const char* const titulos[] = {"Equipo: ", "Código: ", "Marca: ", "Modelo: ", "Matrícula: "};
  const char* const datos[] = {"S_EQUIPO", "COD_EQUI", "MARCA_EQUI", "MODELO_EQUI", "MATRI_EQUI"};
  // Each start is the one before plus its width: 0 + 50 = 50, 50 + 30 = 80, 80 + 40 = 120, 120 +
  // 35 = 155, and the last field ends at 190.
  const double x[] = {0, 50, 80, 120, 155};
  const double ancho[] = {50, 30, 40, 35, 35};
  for (int i = 0; i < 5; ++i) {
    const QString titulo = QString::fromUtf8(titulos[i]);
    const QString campo = QString::fromLatin1(datos[i]);
    equipo.header.AddExpression({x[i], 0, ancho[i], 6}, [titulo, campo](const RowView& v) { return titulo + v.Text(campo); })
        .Bold();
  }
  const char* const columnas[] = {"Mantto. Anterior", "Tarea", "Horas", "Fecha"};
  const double cx[] = {0, 30, 120, 155};
  const double cancho[] = {30, 90, 35, 35};
  for (int i = 0; i < 4; ++i) equipo.header.AddLabel({cx[i], 7, cancho[i], 6}, QString::fromUtf8(columnas[i])).Bold();
  platform::report::Band& d = r.Detail();
  d.AddExpression({cx[0], 0, cancho[0], 5}, [](const RowView& v) { return common::TextoFecha(v.Value("FECHA").toDate()); });
  d.AddExpression({cx[1], 0, cancho[1], 5}, [](const RowView& v) { return v.Text("TAREA"); });
  d.AddExpression({cx[2], 0, cancho[2], 5}, [](const RowView& v) {
     // Due hours of zero, as for a task planned by date only, print as a blank and not as 0.
     const double h = v.Value("HORASPROXMANTTO").toDouble();
     return h > 0 ? common::FormatearImporte(h) : QString();
   }).Align(Qt::AlignRight | Qt::AlignVCenter);
  d.AddExpression({cx[3], 0, cancho[3], 5},
                  [](const RowView& v) { return common::TextoFecha(v.Value("FECHAPROXMANTTO").toDate()); })
      .Align(Qt::AlignCenter);
  d.height = 5;
  return r.Prepare();
}

}  // namespace equipos
