/*
 * Builds two printed reports: the machines with pending maintenance tasks, and the workshop sheet
 * of one maintenance record with empty boxes to fill in. The first takes its machines straight
 * into memory rows; the second goes through the local ListaManttoEqui, which
 * GenerarParteTallerEqui has filled before InformeParteTallerEqui reads it. In both, a callback
 * refills one shared set of task rows for each machine as the report is prepared. The report holds
 * pointers and references to local objects, so Prepare has to run before the function that owns
 * them returns.
 */
#include "app/equipment/informe_pendientes_equipo.h"

#include <map>
#include <string_view>

#include "app/calc/calc_datos.h"
#include "app/equipment/pendientes_equipo.h"
#include "app/kit/cabecera_informe.h"
#include "app/kit/filas_copiadas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "engine/files/text/codepage.h"
#include "platform/binding/dataset_rows.h"
#include "platform/report/report.h"
#include "platform/report/row_source.h"
#include "platform/report/standard_page.h"

namespace equipos {

using calc::TBase;
using calc::TConsulta;
using platform::report::MemoryRows;
using platform::report::RowView;

namespace {

// Serves both reports: for the workshop sheet it means that the record asked for gave no row.
void AvisarSinPendientes() {
  common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para listar"),
                         common::TipoMensaje::Atencion);
}

// The pending tasks of the master row's machine (COD_EQUIPO), for a
// report of one machine.
void TareasDelEquipoPdte(const calc::CalcContext& ctx, MemoryRows& tareas, const RowView& maquina) {
  // The same rows object serves one machine after another, so it is cleared first; otherwise a
  // machine would also print the tasks of those before it.
  tareas.Clear();
  for (const TTareaPendiente& t : TareasPendientes(ctx, maquina.Value("COD_EQUIPO").toInt()))
    tareas.AddRow({t.Tarea, t.Estado});
}

// Every machine's pending tasks read in one query, kept by machine, each
// machine's in the order its own query gives (the table's): the list of
// many machines costs one request, not one per machine.
class TTareasPdtesEquiLeidas {
 public:
  // grupos_ is built from the rows q_ opens, which works because q_ is declared, and so
  // constructed, before it. Keep the members in that order.
  explicit TTareasPdtesEquiLeidas(const calc::CalcContext& ctx)
      : q_(ctx, TBase::Principal, {"Select Cod_Equipo, S_Tarea, Estado Into Memory DbTareas from QMttoPdteEqui"}),
        grupos_(q_.Abrir(), "COD_EQUIPO") {}

  // The pending tasks of the master row's machine.
  void Llenar(MemoryRows& tareas, const RowView& maquina) const {
    tareas.Clear();
    for (const kit::TFilaCopiada& t : grupos_.De(maquina.Value("COD_EQUIPO").toInt()))
      tareas.AddRow({Texto(t, "S_TAREA"), Texto(t, "ESTADO")});
  }

 private:
  // A null or any value that is not a string gives an empty text. Strings are held in the ANSI
  // code page and converted for printing.
  static QString Texto(const kit::TFilaCopiada& fila, std::string_view campo) {
    const engine::TValue& v = fila.Valor(campo);
    return v.GetKind() == engine::TValue::Kind::String ? QString::fromStdString(engine::AnsiToUtf8(v.String()))
                                                       : QString();
  }

  TConsulta q_;
  kit::TFilasPorClave grupos_;
};

}  // namespace

std::optional<platform::report::PreparedReport> InformeTareasPendientesEqui(const calc::CalcContext& ctx,
                                                                            const app::shell::TFiltroEquipos& f) {
  const std::vector<TEquipoPendiente> equipos = EquiposPendientes(ctx, f);
  // Tested before the pending tasks are read, so an empty selection costs no second query.
  if (equipos.empty()) {
    AvisarSinPendientes();
    return std::nullopt;
  }
  // The values added below follow this column order. COD_EQUIPO is the number that finds the tasks
  // and is not printed; COD_EQUI is the code shown on paper.
  MemoryRows maquinas({"COD_EQUIPO", "S_EQUIPO", "MATRI_EQUI", "S_MARCA_EQUI", "S_MODELO_EQUI", "COD_EQUI"});
  for (const TEquipoPendiente& e : equipos)
    maquinas.AddRow({e.Equipo, e.Tipo, e.Matricula, e.Marca, e.Modelo, e.CodEquipo});
  MemoryRows tareas({"S_TAREA", "ESTADO"});
  const TTareasPdtesEquiLeidas leidas(ctx);
  platform::report::Report r;
  r.title = QStringLiteral("TAREAS DE MANTENIMIENTO PENDIENTES (Equipos)");
  r.SetSource(&maquinas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::AddStandardPage(r, [ctx] { return kit::CabeceraInforme(ctx); });
  r.PageHeader().AddLabel({60, 14, 130, 7}, r.title).Bold();
  platform::report::Band& d = r.Detail();
  const char* const titulos[] = {"Equipo: ", "Matrícula: ", "Marca: ", "Modelo: ", "Código: "};
  const char* const campos[] = {"S_EQUIPO", "MATRI_EQUI", "S_MARCA_EQUI", "S_MODELO_EQUI", "COD_EQUI"};
  // Each column starts where the one before ends: 0 + 50 = 50, 50 + 40 = 90, 90 + 40 = 130, 130 +
  // 35 = 165, and 165 + 25 = 190, the length of the line below.
  const double x[] = {0, 50, 90, 130, 165};
  const double ancho[] = {50, 40, 40, 35, 25};
  for (int i = 0; i < 5; ++i) {
    const QString titulo = QString::fromUtf8(titulos[i]);
    const QString campo = QString::fromLatin1(campos[i]);
    // Title and field are captured by value because they end with each turn of the loop, while the
    // expression is evaluated later, in Prepare.
    d.AddExpression({x[i], 1, ancho[i], 5}, [titulo, campo](const RowView& v) { return titulo + v.Text(campo); })
        .Bold();
  }
  d.AddLine({0, 7, 190, 7});
  d.height = 8;
  // `leidas` and `tareas` are captured by reference and must still exist when Prepare calls this
  // for each machine.
  platform::report::SubDetail& sub = r.AddSubDetail(
      "TareasPdtes", &tareas, [&leidas, &tareas](const RowView& m) { leidas.Llenar(tareas, m); });
  sub.detail.AddExpression({10, 0, 110, 5}, [](const RowView& v) { return v.Text("S_TAREA"); });
  sub.detail.AddExpression({125, 0, 65, 5}, [](const RowView& v) { return v.Text("ESTADO"); });
  sub.detail.height = 5;
  return r.Prepare();
}

// `fila` is the CODIGO of the maintenance record. The table is the one the maintenance report
// stages, so filling it here discards that report's rows, and the other way round.
int LlenarListaParteEqui(const calc::CalcContext& ctx, int fila) {
  TConsulta vaciar(ctx, TBase::Local, {"Delete from ListaManttoEqui"});
  vaciar.Ejecutar();
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbTabla from QManttoEqui", "Where Codigo = :CodMto"});
  q.Param("CodMto").SetAsInteger(fila);
  calc::TTabla lista(ctx, TBase::Local, "ListaManttoEqui");
  int filas = 0;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    lista->Append();
    lista.Campo("COD_EQUIPO").Assign(r.FieldByName("COD_EQUIPO"));
    lista.Campo("MATRI_EQUI").Assign(r.FieldByName("MATRI_EQUI"));
    lista.Campo("MARCA_EQUI").Assign(r.FieldByName("S_MARCA_EQUI"));
    lista.Campo("MODELO_EQUI").Assign(r.FieldByName("S_MODELO_EQUI"));
    lista.Campo("NUM_PEDIDO").Assign(r.FieldByName("NUM_PEDIDO"));
    lista->Post();
    ++filas;
  }
  return filas;
}

// Expects ListaManttoEqui already filled by LlenarListaParteEqui. Hours, brand, model and carrier
// vehicle are looked up again in Equipos1 and take precedence over the staged brand and model.
platform::report::PreparedReport InformeParteTallerEqui(const calc::CalcContext& ctx) {
  TConsulta q(ctx, TBase::Local, {"Select * Into Memory DbListaParteEqui from ListaManttoEqui", "Order By Codigo"});
  q.Abrir();
  // The machine's own data as it is now.
  struct TDatosMaquina {
    double Horas = 0;
    QString Marca, Modelo, Portador;
  };
  std::map<int, TDatosMaquina> maquinas;
  QString pedido;
  for (q.q().First(); !q.q().Eof(); q.q().Next()) {
    const int equipo = calc::Entero(q.Campo("COD_EQUIPO"));
    // The sheet has one number in its page heading, so the first order number that is not empty is
    // used.
    if (pedido.isEmpty()) pedido = calc::Texto(q.Campo("NUM_PEDIDO"));
    TConsulta e(ctx, TBase::Principal,
                {"Select Horas_Trabajo, S_Marca_Equi, S_Modelo_Equi, S_Matri_Vehi Into Memory DbEquiParte",
                 "from Equipos1", "Where Codigo = :e"});
    e.Param("e").SetAsInteger(equipo);
    engine::TEngineQuery& m = e.Abrir();
    // Fields 0 to 3 follow the order of the Select above. A machine not found gets no entry, and
    // the bands below then print 0 hours and blank texts.
    if (!m.IsEmpty())
      maquinas[equipo] = {calc::Numero(m.Fields(0)), calc::Texto(m.Fields(1)), calc::Texto(m.Fields(2)),
                          calc::Texto(m.Fields(3))};
  }
  platform::binding::TDataSetRows filas(q.q());
  MemoryRows tareas({"S_TAREA", "ESTADO"});
  const TTareasPdtesEquiLeidas leidas(ctx);
  platform::report::Report r;
  r.title = QStringLiteral("Parte de trabajo");
  r.SetSource(&filas);
  r.SetPrintTime(ctx.estado->Reloj.Ahora());
  platform::report::AddStandardPage(r, [ctx] { return kit::CabeceraInforme(ctx); });
  platform::report::Band& cab = r.PageHeader();
  cab.AddLabel({60, 14, 60, 7}, r.title).Bold();
  cab.AddLabel({120, 14, 70, 7}, QStringLiteral("HOJA DE TRABAJO Nº: ") + pedido).Bold();
  cab.AddLabel({120, 20, 70, 6}, QStringLiteral("FECHA: ") + common::TextoFecha(ctx.Hoy()));
  // The last label ends at 20 + 6 = 26, so 27 holds it; the maximum keeps a standard heading that
  // is already taller.
  cab.height = std::max(cab.height, 27.0);
  platform::report::Band& d = r.Detail();
  d.AddExpression({0, 1, 95, 6}, [](const RowView& v) { return "EQUIPO: " + v.Text("MATRI_EQUI"); }).Bold();
  // The map is copied into the expression. The lookup uses find, so a machine without data reads
  // as 0 hours and adds no entry.
  d.AddExpression({95, 1, 95, 6}, [maquinas](const RowView& v) {
    const auto m = maquinas.find(v.Value("COD_EQUIPO").toInt());
    return "HORAS: " + common::FormatearNumero(m == maquinas.end() ? 0 : m->second.Horas, 2);
  });
  d.AddExpression({0, 7, 95, 6}, [maquinas](const RowView& v) {
    const auto m = maquinas.find(v.Value("COD_EQUIPO").toInt());
    return m == maquinas.end() ? QStringLiteral("MARCA Y MODELO: ")
                               : "MARCA Y MODELO: " + m->second.Marca + " - " + m->second.Modelo;
  });
  d.AddExpression({95, 7, 95, 6}, [maquinas](const RowView& v) {
    const auto m = maquinas.find(v.Value("COD_EQUIPO").toInt());
    return "VEHICULO PORTADOR: " + (m == maquinas.end() ? QString() : m->second.Portador);
  });
  // The tasks' heading belongs to the machine, so it prints with no task too.
  d.AddLabel({0, 14, 80, 6}, QStringLiteral("Tareas pendientes")).Bold();
  d.height = 20;
  // Asks for the pending tasks of the row's machine with a call of its own each time the callback
  // runs.
  platform::report::SubDetail& sub = r.AddSubDetail(
      "TareasParte", &tareas, [&ctx, &tareas](const RowView& m) { TareasDelEquipoPdte(ctx, tareas, m); });
  sub.detail.AddExpression({10, 0, 180, 5}, [](const RowView& v) { return v.Text("S_TAREA"); });
  sub.detail.height = 5;
  // The boxes filled in by hand.
  platform::report::Band& s = r.Summary();
  s.AddLabel({0, 4, 190, 6}, QStringLiteral("HORAS DE TRABAJO")).Bold();
  const char* const horas[] = {"FECHA", "MEC", "H. INICIO", "H. FIN", "TOTAL"};
  // Two equal tables side by side: five columns of 19 make 95, half of the 190 width, so the last
  // column starts at 95 + 4 * 19 = 171 and ends at 190.
  for (int mitad = 0; mitad < 2; ++mitad)
    for (int i = 0; i < 5; ++i)
      s.AddLabel({mitad * 95.0 + i * 19.0, 11, 19, 5}, QString::fromLatin1(horas[i])).Bold();
  // Six rules 7 apart, from 17 to 17 + 5 * 7 = 52, clear of the next heading at 62.
  for (int linea = 0; linea < 6; ++linea) s.AddLine({0, 17.0 + linea * 7, 190, 17.0 + linea * 7});
  s.AddLabel({0, 62, 190, 6}, QStringLiteral("MATERIALES")).Bold();
  const char* const materiales[] = {"CANTIDAD", "REFERENCIA", "PIEZA", "PROV", "ALBARAN", "PVP"};
  const double xm[] = {0, 25, 65, 120, 145, 170};
  for (int i = 0; i < 6; ++i) s.AddLabel({xm[i], 69, 25, 5}, QString::fromLatin1(materiales[i])).Bold();
  // Ten rules from 75 to 75 + 9 * 7 = 138. The band height of 146 leaves 8 below the last, so
  // adding rules means raising it.
  for (int linea = 0; linea < 10; ++linea) s.AddLine({0, 75.0 + linea * 7, 190, 75.0 + linea * 7});
  s.height = 146;
  return r.Prepare();
}

// Stops before building anything when no row was staged, so the sheet is not printed without a
// machine.
std::optional<platform::report::PreparedReport> GenerarParteTallerEqui(const calc::CalcContext& ctx, int fila) {
  if (LlenarListaParteEqui(ctx, fila) < 1) {
    AvisarSinPendientes();
    return std::nullopt;
  }
  return InformeParteTallerEqui(ctx);
}

}  // namespace equipos
