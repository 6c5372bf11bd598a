/*
 * Stages the works of one machine or of a filtered set in a local list table, then prints them by
 * machine with total hours. GenerarInformeHorasEqui runs both steps and stops with a message when
 * nothing was staged; InformeHorasEqui on its own prints whatever the table holds. Totals are
 * added up in a first pass over the query, and the group footers only look them up while the
 * report is prepared from the same rows.
 */
#include "app/equipment/informe_trabajos_equipo.h"

#include <map>

#include "app/calc/calc_datos.h"
#include "app/kit/cabecera_informe.h"
#include "app/lists/preparar_listas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace equipos {

using calc::TBase;
using calc::TConsulta;
using platform::report::RowView;

int LlenarListaHorasEqui(const calc::CalcContext& ctx, const TCriteriosHorasEqui& c) {
  TConsulta vaciar(ctx, TBase::Local, {"Delete from ListaTrabajosEqui"});
  vaciar.Ejecutar();
  const app::shell::TFiltroEquipos& f = ctx.estado->FiltroEquipos;
  app::lists::TCriteriosEquipos e;
  // The chosen machine and the saved filter are both handed over whichever scope is asked for;
  // SoloUno carries the choice.
  e.SoloUno = c.Uno;
  e.Equipo = c.Equipo;
  e.Tipo = f.Tipo;
  e.Marca = f.Marca;
  e.Modelo = f.Modelo;
  e.Localizacion = f.Localizacion;
  e.Estado = f.Estado;
  e.AltaDesde = f.FechaDel;
  e.AltaHasta = f.FechaAl;
  // The company comes from the current machine, not from the saved filter. Without a machine, or
  // when its code isn't found, e.Empresa keeps its default.
  if (c.Equipo > 0) {
    TConsulta q(ctx, TBase::Principal, {"Select Empresa Into Memory DbEmpresaHoras from Equipos1", "Where Codigo = :e"});
    q.Param("e").SetAsInteger(c.Equipo);
    engine::TEngineQuery& r = q.Abrir();
    if (!r.IsEmpty()) e.Empresa = calc::Entero(r.Fields(0));
  }
  app::lists::TProgreso progreso;
  return app::lists::PrepararListaHorasEqui({ctx.sesion, ctx.base}, {ctx.sesion_local, ctx.base_local}, e, c.Desde,
                                            c.Hasta, progreso);
}

platform::report::PreparedReport InformeHorasEqui(const calc::CalcContext& ctx) {
  const bool con_empresa = ctx.Config().Empre_Equi_Activa;
  // Codigo comes last to give works of one machine on the same date a fixed order.
  TConsulta q(ctx, TBase::Local,
              {"Select * Into Memory DbListaHorasEqui from ListaTrabajosEqui",
               con_empresa ? "Order By Empresa, Matri_Equi, Fecha_Ini, Codigo" : "Order By Matri_Equi, Fecha_Ini, Codigo"});
  q.Abrir();
  // The hours worked of each machine and company.
  std::map<QString, double> por_equipo, por_empresa;
  // Works of 3.5 and 4 hours under one plate leave 7.5 in por_equipo. The footers fetch these sums
  // with at(), which throws on a missing key, so the key text here must match what the footer
  // reads from its row.
  for (q.q().First(); !q.q().Eof(); q.q().Next()) {
    const double h = calc::Numero(q.Campo("HORAS_TRABAJO"));
    por_equipo[calc::Texto(q.Campo("MATRI_EQUI"))] += h;
    por_empresa[calc::Texto(q.Campo("EMPRESA"))] += h;
  }
  // The rows are read through q itself, so q and filas must both outlive r.Prepare().
  platform::binding::TDataSetRows filas(q.q());
  platform::report::Report r;
  // A current page of 0 is titled like page 63; other values get the history title.
  r.title = ctx.estado->PantallaEquiActual == 63 || ctx.estado->PantallaEquiActual == 0
                ? QStringLiteral("Trabajos de Equipos")
                : QStringLiteral("Trabajos de Equipos (Histórico)");
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::AddStandardPage(r, [ctx] { return kit::CabeceraInforme(ctx); });
  r.PageHeader().AddLabel({60, 14, 130, 7}, r.title).Bold();
  if (con_empresa) {
    platform::report::Group& empresa = r.AddGroupByField("EMPRESA");
    empresa.new_page_after_footer = true;  // each company on its own pages
    empresa.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) { return "Empresa: " + v.Text("EMPRESA"); }).Bold();
    empresa.header.height = 7;
    // The map is captured by value, so the footer keeps its own finished totals.
    empresa.footer.AddExpression({60, 0, 130, 6}, [por_empresa](const RowView& v) {
      return "Empresa: Total Horas Trabajo: " + common::FormatearImporte(por_empresa.at(v.Text("EMPRESA")));
    }).Bold();
    empresa.footer.height = 7;
  }
  platform::report::Group& equipo = r.AddGroupByField("MATRI_EQUI");
  equipo.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return "Equipo: " + v.Text("S_EQUIPO") + "   Código: " + v.Text("COD_EQUI") + "   Matrícula: " +
           v.Text("MATRI_EQUI") + "   Horas totales: " + common::FormatearNumero(v.Value("HORAS_EQUIPO").toDouble(), 2);
  }).Bold();
  const char* const titulos[] = {"FECHA", "HORAS TRABAJO", "HORAS ANTERIOR", "HORAS ACTUAL"};
  const double x[] = {0, 40, 80, 120};
  for (int i = 0; i < 4; ++i) equipo.header.AddLabel({x[i], 7, 40, 5}, QString::fromUtf8(titulos[i])).Bold();
  // The machine's line takes 0 to 6 and the column titles 7 to 12, which leaves 1 free above the
  // first work.
  equipo.header.height = 13;
  equipo.footer.AddExpression({60, 0, 130, 6}, [por_equipo](const RowView& v) {
    return "Equipos: Total Horas Trabajo: " + common::FormatearImporte(por_equipo.at(v.Text("MATRI_EQUI")));
  }).Bold();
  equipo.footer.height = 7;
  platform::report::Band& d = r.Detail();
  d.AddExpression({0, 0, 40, 5}, [](const RowView& v) { return common::TextoFecha(v.Value("FECHA_INI").toDate()); });
  const char* const campos[] = {"HORAS_TRABAJO", "HORAS_ANTERIOR", "HORAS_ACTUAL"};
  for (int i = 0; i < 3; ++i) {
    const QString campo = QString::fromLatin1(campos[i]);
    // Column 0 is the date, so the three figures start at x[1] = 40 and end with x[3] = 120.
    d.AddExpression({x[i + 1], 0, 40, 5},
                    [campo](const RowView& v) { return common::FormatearNumero(v.Value(campo).toDouble(), 2); });
  }
  // The detail's second line, from 5 to 10 within the height of 11. A part without text is left
  // out, so the separator appears only when the work and the notes are both set.
  d.AddExpression({0, 5, 190, 5}, [](const RowView& v) {
    QStringList partes;
    if (!v.Text("TRABAJO").isEmpty()) partes << "Trabajo realizado: " + v.Text("TRABAJO");
    if (!v.Text("NOTAS").isEmpty()) partes << "Notas: " + v.Text("NOTAS");
    return partes.join("   ");
  });
  d.height = 11;
  return r.Prepare();
}

std::optional<platform::report::PreparedReport> GenerarInformeHorasEqui(const calc::CalcContext& ctx,
                                                                        const TCriteriosHorasEqui& c) {
  // Staging empties the list first, so a count below 1 means there is nothing to print, not even
  // rows of an earlier run.
  if (LlenarListaHorasEqui(ctx, c) < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos de trabajos de equipos para listar"),
                           common::TipoMensaje::Error);
    return std::nullopt;
  }
  return InformeHorasEqui(ctx);
}

}  // namespace equipos
