/*
 * Stages the chosen machines in a local table and builds a printed list from it.
 * LlenarListaEquipos empties and fills the table; InformeListaEquipos then reads whatever is
 * staged, sorts it by the chosen index and prints a block per machine with its intervals and
 * fuels. The two share nothing but that table, so the staging must come first. GenerarListaEquipos
 * runs them in that order and stops with a message when nothing was staged.
 */
#include "app/equipment/informe_equipos.h"

#include <map>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/equipment/filtro_equipos.h"
#include "app/equipment/pagina_equipos.h"
#include "app/kit/cabecera_informe.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/row_source.h"
#include "platform/report/standard_page.h"
#include "schema/schema.h"

namespace equipos {

using calc::TBase;
using calc::TConsulta;
using platform::report::RowView;

// Works on a copy, so the saved filter is not changed.
app::shell::TFiltroEquipos CriteriosInicialesListaEquipos(const app::shell::TFiltroEquipos& guardado) {
  app::shell::TFiltroEquipos c = guardado;
  // The state is held both as a number and as its text, and the two are set together so that they
  // agree.
  c.Estado = 0;
  c.SEstado = EstadosFiltroEquipos()[0];
  return c;
}

// Returns the number of rows staged, which the caller uses to decide whether there is a report.
// The table is emptied first, so a selection that finds nothing leaves it empty.
int LlenarListaEquipos(const calc::CalcContext& ctx, const app::shell::TFiltroEquipos& c, TTipoListaEquipos tipo,
                       int actual) {
  TConsulta vaciar(ctx, TBase::Local, {"Delete from ListaEquiVehi"});
  vaciar.Ejecutar();
  QString condicion = TextoFiltroEquipos(c);
  if (tipo == TTipoListaEquipos::Seleccionado && actual > 0) {
    // The code condition goes in front of the filter, so the current machine must still meet the
    // filter to be listed. For machine 12 with an empty filter text the query ends in "Where
    // Codigo = 12"; otherwise the filter follows after "and".
    const QString codigo = QStringLiteral("Codigo = %1").arg(actual);
    condicion = condicion.isEmpty() ? codigo : codigo + " and " + condicion;
  }
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory BdTabla from Equipos1"});
  // The filter text comes without its Where, which is added here once for the combined condition.
  if (!condicion.isEmpty()) q.Linea("Where " + calc::Ansi(condicion));
  engine::TEngineQuery& r = q.Abrir();
  calc::TTabla lista(ctx, TBase::Local, "ListaEquiVehi");
  int n = 0;
  for (; !r.Eof(); r.Next()) {
    lista->Append();
    // CODIGO is left out because the list table has its own. The register's code goes to COD_EQUI,
    // which the report later uses to look up intervals and fuels.
    calc::CopiarCamposIguales(r, lista.t(), {"CODIGO"});
    lista.Campo("COD_EQUI").SetAsInteger(calc::Entero(r.FieldByName("CODIGO")));
    lista->Post();
    ++n;
  }
  return n;
}

namespace {

// The group's column of each report index.
struct TOrdenInforme {
  const char* indice;
  const char* grupo;
};

// The prefix of the index name matters as well as the column: InformeListaEquipos tests for
// "Empre_" and "Matri_" to decide which group takes the column. A new order needs one of these
// prefixes for its column to be used.
constexpr TOrdenInforme kOrdenesInforme[] = {
    {"Empre_MatriE", "S_EMPRESA"},      {"Empre_MatriV", "S_MATRI_VEHI"},  {"Empre_Equi", "COD_EQUIPO"},
    {"Empre_Marca", "S_MARCA_EQUI"},    {"Empre_Modelo", "S_MODELO_EQUI"}, {"Empre_Fecha", "FECHA_ALTA"},
    {"Empre_Loca", "S_LOCALIZACION"},   {"Matri_MatriV", "S_MATRI_VEHI"},  {"Matri_MatriE", "MATRI_EQUI"},
    {"Matri_Equi", "S_TIPO_EQUI"},      {"Matri_Marca", "S_MARCA_EQUI"},   {"Matri_Modelo", "S_MODELO_EQUI"},
    {"Matri_Fecha", "FECHA_ALTA"},      {"Matri_Loca", "S_LOCALIZACION"},
};

// Gives a pointer into the constant table, or null for a name not in it; callers must test for
// null before using it.
const TOrdenInforme* OrdenInforme(const QString& indice) {
  for (const TOrdenInforme& o : kOrdenesInforme)
    if (indice == QLatin1String(o.indice)) return &o;
  return nullptr;
}

// The rows in the order of the report table's index `indice` (its keys as
// the table defines them), then as they were staged.
std::string OrdenDeIndice(const QString& indice) {
  // An index on fields A and B gives "A, B, Codigo". A name that matches no index leaves just
  // "Codigo", which is still a valid order.
  std::string orden;
  if (const schema::TTableDef* tabla = schema::FindTable(schema::TDatabaseKind::Local, "ListaEquiVehi")) {
    for (const schema::TIndexDef& i : tabla->indexes) {
      if (!schema::SameName(i.name, indice.toStdString())) continue;
      for (const std::string& campo : i.fields) orden += campo + ", ";
    }
  }
  return orden + "Codigo";
}

}  // namespace

// Reads the staged rows without checking that there are any. The row sources are locals that the
// report refers to by pointer or reference, so they must be declared before it and stay alive
// until Prepare has run.
platform::report::PreparedReport InformeListaEquipos(const calc::CalcContext& ctx, const QString& indice_informe) {
  const TOrdenInforme* orden = OrdenInforme(indice_informe);
  const bool con_empresa = ctx.Config().Empre_Equi_Activa;
  TConsulta q(ctx, TBase::Local,
              {"Select * Into Memory DbListaEquipos from ListaEquiVehi",
               "Order By " + OrdenDeIndice(indice_informe)});
  q.Abrir();
  // Reads through the open query rather than copying it, so the query must outlive the report's
  // preparation.
  platform::binding::TDataSetRows filas(q.q());
  // The column names are the link between the rows added in the callbacks and the fields printed
  // in the detail bands. Values are added by position, so AddRow must follow this order.
  platform::report::MemoryRows intervalos(QStringList{"S_TAREA", "MESES", "DIAS", "HORAS"});
  platform::report::MemoryRows combustibles(QStringList{"COMBUSTIBLE", "ORDEN", "PROPIO"});

  platform::report::Report r;
  r.title = QStringLiteral("Listado de Equipos e Intervalos de Mantenimiento");
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::AddStandardPage(r, [ctx] { return kit::CabeceraInforme(ctx); });
  r.PageHeader().AddLabel({40, 14, 150, 7}, r.title).Bold();
  // By company (a new page each) with the option; the machines by the
  // order's column below it.
  if (con_empresa) {
    const QString campo = orden && QLatin1String(orden->indice).startsWith(QLatin1String("Empre_"))
                              ? QString::fromLatin1(orden->grupo)
                              : QStringLiteral("S_EMPRESA");
    platform::report::Group& empresa = r.AddGroupByField(campo);
    empresa.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) { return v.Text("S_EMPRESA"); }).Bold();
    empresa.header.height = 7;
    // Starts the next group on a new page.
    empresa.new_page_after_footer = true;
  }
  // Without the company option this is the sole group, and a "Matri_" order supplies its column:
  // "Matri_Fecha" breaks on FECHA_ALTA. In the other cases, an unknown index included, it breaks
  // on the machine type.
  const QString campo_tipo = !con_empresa && orden && QLatin1String(orden->indice).startsWith(QLatin1String("Matri_"))
                                 ? QString::fromLatin1(orden->grupo)
                                 : QStringLiteral("S_TIPO_EQUI");
  platform::report::Group& tipo = r.AddGroupByField(campo_tipo);
  tipo.header.AddExpression({0, 0, 190, 6}, [](const RowView& v) {
    return QStringLiteral("Equipo: ") + v.Text("S_TIPO_EQUI") + QStringLiteral("   Marca: ") + v.Text("S_MARCA_EQUI") +
           QStringLiteral("   Modelo: ") + v.Text("S_MODELO_EQUI");
  }).Bold();
  tipo.header.height = 7;
  platform::report::Band& d = r.Detail();
  d.AddExpression({0, 0, 190, 5}, [](const RowView& v) {
    return QStringLiteral("Código: ") + v.Text("COD_EQUIPO") + QStringLiteral("   Matrícula: ") + v.Text("MATRI_EQUI") +
           QStringLiteral("   Alta: ") + common::TextoFecha(v.Value("FECHA_ALTA").toDate()) +
           QStringLiteral("   Horas trabajo: ") + common::FormatearNumero(v.Value("HORAS_TRABAJO").toDouble(), 2) +
           QStringLiteral("   Localización: ") + v.Text("S_LOCALIZACION");
  });
  // Empty texts are left out before joining, so a machine with notes alone prints no stray
  // separator and no empty caption.
  d.AddExpression({0, 5, 190, 5}, [](const RowView& v) {
    QStringList partes;
    if (!v.Text("DATOS_TEC").isEmpty()) partes << QStringLiteral("Datos Técnicos: ") + v.Text("DATOS_TEC");
    if (!v.Text("NOTAS").isEmpty()) partes << QStringLiteral("Notas: ") + v.Text("NOTAS");
    return partes.join(QStringLiteral("   "));
  });
  // Room for the two lines of 5 with 1 to spare. It is set whether or not the second line has
  // text.
  d.height = 11;
  // Runs for the machine being printed and refills the one shared row set. Without the Clear, the
  // intervals of earlier machines would be printed again under this one.
  platform::report::SubDetail& subi = r.AddSubDetail("Intervalos", &intervalos, [&intervalos, &ctx](const RowView& f) {
    intervalos.Clear();
    for (const TIntervaloFila& i : IntervalosDeEquipo(ctx, f.Value("COD_EQUI").toInt()))
      intervalos.AddRow({i.STarea, i.Meses, i.Dias, i.Horas});
  });
  subi.header.AddLabel({5, 0, 80, 5}, QStringLiteral("INTERVALOS DE MANTENIMIENTO")).Bold();
  // Captions, field names and positions are parallel arrays read with the same index. Another
  // column means extending all three, the loop's limit and the row set's columns.
  const char* const ti[] = {"TAREA", "MESES", "DÍAS", "HORAS"};
  const char* const ci[] = {"S_TAREA", "MESES", "DIAS", "HORAS"};
  const double xi[] = {10, 90, 115, 140};
  for (int k = 0; k < 4; ++k) {
    subi.header.AddLabel({xi[k], 5, 25, 5}, QString::fromUtf8(ti[k])).Bold();
    // The first column holds the task name and gets 80 of width, ending at 90 where the next
    // column starts.
    subi.detail.AddDataText({xi[k], 0, k == 0 ? 80.0 : 25.0, 5}, ci[k]);
  }
  subi.header.height = 10;
  subi.detail.height = 5;
  // Works like the intervals: cleared and refilled from the machine's COD_EQUI, with the values in
  // the column order declared above.
  platform::report::SubDetail& subc = r.AddSubDetail("Combustibles", &combustibles, [&combustibles, &ctx](const RowView& f) {
    combustibles.Clear();
    for (const TCombustibleFila& c : CombustiblesDeEquipo(ctx, f.Value("COD_EQUI").toInt()))
      combustibles.AddRow({c.Combustible, c.Orden, c.Propio});
  });
  subc.header.AddLabel({5, 0, 80, 5}, QStringLiteral("COMBUSTIBLE QUE USA")).Bold();
  // Here the captions are the field names themselves, so one array serves both. Rewording a
  // caption needs a separate array, or the detail would ask for a field that does not exist.
  const char* const tc[] = {"COMBUSTIBLE", "ORDEN", "PROPIO"};
  const double xc[] = {10, 90, 115};
  for (int k = 0; k < 3; ++k) {
    subc.header.AddLabel({xc[k], 5, 30, 5}, QString::fromUtf8(tc[k])).Bold();
    subc.detail.AddDataText({xc[k], 0, k == 0 ? 80.0 : 25.0, 5}, tc[k]);
  }
  subc.header.height = 10;
  subc.detail.height = 5;
  // Must happen before returning: it is what reads the query and the two row sets, and they end
  // with this function.
  return r.Prepare();
}

std::optional<platform::report::PreparedReport> GenerarListaEquipos(const calc::CalcContext& ctx,
                                                                    const app::shell::TFiltroEquipos& c,
                                                                    TTipoListaEquipos tipo, int actual,
                                                                    const QString& indice_informe) {
  // The message and the empty result take the place of a blank report.
  if (LlenarListaEquipos(ctx, c, tipo, actual) < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Error);
    return std::nullopt;
  }
  return InformeListaEquipos(ctx, indice_informe);
}

}  // namespace equipos
