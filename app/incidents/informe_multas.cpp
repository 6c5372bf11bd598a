/*
 * Stages fines in the local table ListaMultas, prints them from there, and prints the linked
 * documents of a single fine. The criteria first become a set of vehicle codes; one query then
 * reads the fines, which are regrouped by vehicle and copied to the local table. InformeMultas
 * takes no criteria and prints whatever the table holds, so the filling has to come first, as
 * GenerarInformeMultas does. Both steps must agree on live or history, because the staged
 * COD_MULTA is the key that finds each fine's documents. InformeDocumentosVinculados stands apart
 * and does not touch ListaMultas.
 */
#include "app/incidents/informe_multas.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/incidents/editor_multas.h"
#include "app/incidents/historico_incidencias.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/filas_por_vehiculo.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/report/report.h"

namespace incidencias {

using calc::TBase;
using calc::TConsulta;
using platform::report::RowView;

namespace {

// The vehicles whose fines are staged: the vehicle list's filter (or the
// selected vehicle), or in history the archived vehicles (or the current one).
std::vector<int> VehiculosInformeMultas(const calc::CalcContext& ctx, const TCriteriosInformeMultas& c, int vehiculo) {
  std::vector<int> vehiculos;
  // A single history vehicle needs no query: its code is used as given, without checking that
  // HistoMatriculas has it.
  if (c.Historico && c.SoloUno) {
    vehiculos.push_back(vehiculo);
    return vehiculos;
  }
  const std::string sql = c.Historico ? std::string("from HistoMatriculas")
                                      : "from Matriculas " +
                                            kit::CondicionMatriculas(kit::CriteriosInforme(ctx, c.SoloUno, vehiculo))
                                                .toStdString();
  // The history key Cod_Matri is renamed Codigo in the select, so the loop below reads CODIGO
  // whichever table was chosen. Dropping the alias would break the history run only.
  TConsulta q(ctx, TBase::Principal,
              {std::string("Select ") + (c.Historico ? "Cod_Matri as Codigo" : "Codigo") +
                   " Into Memory BdTablaMultas",
               sql});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) vehiculos.push_back(calc::Entero(q.Campo("CODIGO")));
  return vehiculos;
}

}  // namespace

int LlenarListaMultas(const calc::CalcContext& ctx, const TCriteriosInformeMultas& c, int vehiculo) {
  calc::TTabla lista(ctx, TBase::Local, "ListaMultas");
  // Emptied before the vehicles are looked up, so a run that finds none returns 0 with no rows of
  // an earlier run left to print.
  lista->EmptyTable();
  // Only dates and driver go into these criteria. The choice of one or many vehicles is already
  // settled by the codes held in filas.
  TCriteriosHisto criterios;
  criterios.Desde = c.Desde;
  criterios.Hasta = c.Hasta;
  criterios.Otros[kConductor] = c.Conductor;
  // A vehicle without its code would take every vehicle's fines: it is
  // left out, and so is a vehicle listed twice after its first time.
  kit::TFilasPorVehiculo filas(VehiculosInformeMultas(ctx, c, vehiculo));
  if (filas.Vacio()) return 0;
  // Every chosen vehicle's fines in one query; one vehicle's alone.
  TConsulta q2(
      ctx, TBase::Principal,
      {"Select * Into Memory DbTablaMultas", std::string(c.Historico ? "from HistoMultas" : "from Multas") +
                                                 CondicionMultas(filas.Unico(), criterios)});
  // First pass: each fine is only noted under its vehicle. The copying waits for Recorrer, which
  // goes over the same query, so q2 has to stay open until that ends.
  for (q2.Abrir(); !q2.q().Eof(); q2.q().Next()) filas.Anotar(calc::Entero(q2.Campo("MATRICULA")), q2.q());
  int n = 0;
  // All the inserts belong to one unit of work on the local base, confirmed once after the last
  // Post.
  calc::TUnidadTrabajo unidad(ctx, TBase::Local);
  filas.Recorrer(q2.q(), [&] {
    lista->Append();
    calc::CopiarCamposIguales(q2.q(), lista.t(), {"CODIGO", "COD_MULTA"});
    // The staged code is the one the linked documents are filed under. A live fine with CODIGO 57
    // is staged as 57; a history row with CODIGO 12 and COD_MULTA 57 is staged as 57 too, not 12.
    lista.Campo("COD_MULTA").SetAsInteger(calc::Entero(q2.Campo(c.Historico ? "COD_MULTA" : "CODIGO")));
    lista->Post();
    ++n;
  });
  unidad.Confirmar();
  return n;
}

// Loads rows and documents into memory, lays out the bands and prepares the report before
// returning. The report works through pointers and references to the local multas, docs and
// documentos, so Prepare must run while they are still alive.
platform::report::PreparedReport InformeMultas(const calc::CalcContext& ctx, bool historico) {
  // AddRow below gives its values by position, in this same order. A field added or moved here has
  // to be added or moved there as well.
  const QStringList campos = {"COD_MULTA", "S_MATRICULA", "S_MARCA", "S_MODELO", "S_TIPOVEHI", "FECHA", "EXPEDIENTE",
                              "S_NIF",     "TITULAR",     "S_CONDUCTOR", "IMPORTE", "INFRACCION", "NOTAS"};
  platform::report::MemoryRows multas(campos);
  std::map<int, std::vector<QString>> documentos;
  {
    // The linked documents of every fine, read once for the run.
    std::map<int, std::vector<QString>> todos = DocumentosMultas(ctx, historico ? "HistoDocVin" : "DocVinc");
    // Sorting by plate first keeps each vehicle's fines together, which the group on S_MATRICULA
    // needs to print one header per vehicle. Codigo settles the order of fines with the same date.
    TConsulta q(ctx, TBase::Local,
                {"Select * Into Memory DbListaMultasInf from ListaMultas", "Order By S_Matricula, Fecha, Codigo"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
      const int multa = calc::Entero(q.Campo("COD_MULTA"));
      const QDate fecha = calc::Fecha(q.Campo("FECHA"));
      multas.AddRow({multa, calc::Texto(q.Campo("S_MATRICULA")), calc::Texto(q.Campo("S_MARCA")),
                     calc::Texto(q.Campo("S_MODELO")), calc::Texto(q.Campo("S_TIPOVEHI")),
                     fecha.isValid() ? common::TextoFecha(fecha) : QString(), calc::Texto(q.Campo("EXPEDIENTE")),
                     calc::Texto(q.Campo("S_NIF")), calc::Texto(q.Campo("TITULAR")),
                     calc::Texto(q.Campo("S_CONDUCTOR")), common::FormatearImporte(calc::Numero(q.Campo("IMPORTE"))),
                     calc::Texto(q.Campo("INFRACCION")), calc::Texto(q.Campo("NOTAS"))});
      const auto suyos = todos.find(multa);
      if (suyos != todos.end()) documentos[multa] = std::move(suyos->second);
    }
  }
  platform::report::MemoryRows docs(QStringList{"DOCUMENTO"});
  platform::report::Report r;
  r.SetSource(&multas);
  const QString titulo = historico ? QStringLiteral("Histórico de Multas") : QStringLiteral("Listado de Multas");
  const app::shell::TConfig& config = ctx.Config();
  catalogos::CabeceraCatalogo(r, config, titulo, catalogos::LogoInstalacion(ctx));
  platform::report::Group& vehiculo = r.AddGroupByField("S_MATRICULA");
  vehiculo.header.AddExpression({0, 1, 190, 6}, [](const RowView& f) {
    return QStringLiteral("Vehículo: ") + f.Text("S_MATRICULA") + "  " + f.Text("S_MARCA") + " " + f.Text("S_MODELO") +
           "  " + f.Text("S_TIPOVEHI");
  }).Bold();
  vehiculo.header.AddLine({0, 7.5, 190, 7.5});
  vehiculo.header.height = 9;
  platform::report::Band& d = r.Detail();
  const catalogos::TDatoInforme datos[] = {{0, 0, "Fecha:", "FECHA", 25},
                                           {60, 0, "Expediente:", "EXPEDIENTE", 35},
                                           {130, 0, "Importe:", "IMPORTE", 30},
                                           {0, 5, "Nif/Cif:", "S_NIF", 30},
                                           {60, 5, "Conductor:", "S_CONDUCTOR", 70},
                                           {0, 10, "Titular:", "TITULAR", 110}};
  // The data fill three lines, at 0, 5 and 10, which is why the band is given a height of 16.
  // Another line would need a taller band.
  catalogos::AnadirDatos(d, datos, 22, 22);
  d.height = 16;
  catalogos::AnadirNotas(d, QStringLiteral("Infracción"), "INFRACCION", 0, 28);
  catalogos::AnadirNotas(d, QStringLiteral("Notas"), "NOTAS", 0, 28);
  // Runs for the fine being printed and refills docs with its documents alone: with two documents
  // for fine 57, docs holds two rows. Without the Clear, those of the previous fine would print
  // again. A fine with no entry gets an empty list from the map and so no rows.
  platform::report::SubDetail& sub = r.AddSubDetail("DocVinc", &docs, [&docs, &documentos](const RowView& f) {
    docs.Clear();
    for (const QString& doc : documentos[f.Value("COD_MULTA").toInt()]) docs.AddRow({doc});
  });
  sub.header.AddLabel({0, 0, 80, 5}, QStringLiteral("Documentos Vinculados")).Bold();
  sub.header.height = 6;
  sub.detail.AddExpression({10, 0, 180, 5}, [](const RowView& f) { return f.Text("DOCUMENTO"); });
  sub.detail.height = 5;
  return r.Prepare();
}

std::optional<platform::report::PreparedReport> GenerarInformeMultas(const calc::CalcContext& ctx,
                                                                     const TCriteriosInformeMultas& c, int vehiculo) {
  if (LlenarListaMultas(ctx, c, vehiculo) < 1) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  // The same Historico flag that chose the fines' table chooses the documents' table.
  return InformeMultas(ctx, c.Historico);
}

std::optional<platform::report::PreparedReport> InformeDocumentosVinculados(const calc::CalcContext& ctx, int multa,
                                                                            bool historico) {
  const std::vector<TDocumentoVinculado> filas = DocumentosMulta(ctx, multa, historico ? "HistoDocVin" : "DocVinc");
  if (filas.empty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                           common::TipoMensaje::Atencion);
    return std::nullopt;
  }
  QString vehiculo, expediente;
  if (historico) {
    // Only the history heading names the vehicle and the file, so the live report skips this
    // query. If the fine is not in HistoMultas both texts stay empty and the heading prints just
    // its captions.
    TConsulta q(ctx, TBase::Principal,
                {"Select S_Matricula, Expediente Into Memory DbMultaDocVin from HistoMultas", "Where Cod_Multa = :m"});
    q.Param("m").SetAsInteger(multa);
    q.Abrir();
    if (!q.q().IsEmpty()) {
      vehiculo = calc::Texto(q.Campo("S_MATRICULA"));
      expediente = calc::Texto(q.Campo("EXPEDIENTE"));
    }
  }
  platform::report::MemoryRows docs(QStringList{"DOCUMENTO"});
  for (const TDocumentoVinculado& d : filas) docs.AddRow({d.Documento});
  platform::report::Report r;
  r.SetSource(&docs);
  const QString titulo = historico ? QStringLiteral("Lostado Histórico de Documentos Vinculados")
                                   : QStringLiteral("Lostado de Documentos Vinculados");
  catalogos::CabeceraCatalogo(r, ctx.Config(), titulo, catalogos::LogoInstalacion(ctx));
  platform::report::Band& cabecera = r.ColumnHeader();
  if (historico) {
    cabecera.AddLabel({0, 0, 190, 5}, QStringLiteral("Vehículo: ") + vehiculo + QStringLiteral("    Expediente: ") +
                                          expediente)
        .Bold();
  } else {
    cabecera.AddLabel({0, 0, 60, 5}, QStringLiteral("DOCUMENTO")).Bold();
  }
  cabecera.height = 6;
  platform::report::Band& d = r.Detail();
  d.AddExpression({0, 0, 190, 5}, [](const RowView& f) { return f.Text("DOCUMENTO"); });
  d.height = 5;
  return r.Prepare();
}

}  // namespace incidencias
