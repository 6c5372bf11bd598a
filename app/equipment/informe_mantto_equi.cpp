/*
 * Gathers the criteria of a dialog, stages the matching maintenance records in the local
 * ListaManttoEqui and builds the report from that table, or switches to the next-maintenance
 * report with its own table. Aceptar does the staging and notes in listaTareas_ and informeProx_
 * which report was staged; Informe reads those flags, so it has to come after an Aceptar that
 * returned Informe. Title and cost sections are taken from the criteria as they stand when Informe
 * runs, while the rows stay as Aceptar left them. The period texts kept beside the dates serve the
 * title only and never filter rows.
 */
#include "app/equipment/informe_mantto_equi.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/equipment/informe_prox_mantto_equi.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/filas_por_vehiculo.h"
#include "app/lists/texto_filtro.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"

namespace equipos {

using app::lists::TTextoFiltro;
using calc::Entero;
using calc::TBase;
using calc::TConsulta;

namespace {

QString Q(const char* texto) { return QString::fromUtf8(texto); }

// The names of every record's task rows of one table, each ended by a line
// break, in name order: one query for all the records.
std::unordered_map<int, QString> NombresTareasEqui(const calc::CalcContext& ctx, const char* tabla) {
  TConsulta t(ctx, TBase::Principal,
              {std::string("Select Cod_Mantto, S_Tarea Into Memory BdTareas from ") + tabla, "ORDER BY S_Tarea"});
  std::unordered_map<int, QString> nombres;
  for (t.Abrir(); !t.q().Eof(); t.q().Next()) {
    // Each name is appended to its record's text, so names "A" and "B" give "A\nB\n". A record
    // without tasks gets no entry at all.
    nombres[Entero(t.Campo("COD_MANTTO"))] += calc::Texto(t.Campo("S_TAREA")) + QLatin1Char('\n');
  }
  return nombres;
}

// The records (with their machine) that hold a task row of the kind (of the
// task when one is chosen) dated within the period: one query.
std::set<std::pair<int, int>> RegistrosConTareaEqui(const calc::CalcContext& ctx, const TCriteriosListaManttoEqui& c,
                                                    bool otras) {
  TTextoFiltro t(TTextoFiltro::TUnion::Where);
  // The dates here test the task row's own Fecha. The record's Fecha is tested separately in
  // LlenarListaManttoEqui, so the task report needs both within the period.
  t.Clave(Q("Tarea = "), otras ? c.OtraTarea : c.Tarea).Desde(Q("Fecha"), c.Desde).Hasta(Q("Fecha"), c.Hasta);
  TConsulta q(ctx, TBase::Principal,
              {otras ? "Select Cod_Mantto, Cod_Equipo Into Memory BdTareas from OtrasTarMttoEquiReali"
                     : "Select Cod_Mantto, Cod_Equipo Into Memory BdTareas from TareasMttoEquiRealizadas"});
  q.Linea(calc::Ansi(t.Resultado()));
  std::set<std::pair<int, int>> registros;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    // The pair is record first, machine second, the order the lookup in LlenarListaManttoEqui
    // uses. Being a set, it keeps one entry for a record with several matching tasks.
    registros.emplace(Entero(q.Campo("COD_MANTTO")), Entero(q.Campo("COD_EQUIPO")));
  }
  return registros;
}

}  // namespace

// Each part begins with a space so that the result can be appended straight to a title; with
// neither date valid it is empty.
QString TextoPeriodoManttoEqui(const QDate& desde, const QDate& hasta) {
  QString texto;
  if (desde.isValid()) texto += QStringLiteral(" Del ") + common::TextoFecha(desde);
  if (hasta.isValid()) texto += QStringLiteral(" Al ") + common::TextoFecha(hasta);
  return texto.left(60);
}

int LlenarListaManttoEqui(const calc::CalcContext& ctx, const TCriteriosListaManttoEqui& c, int equipo,
                          TTipoTareaManttoEqui tipo, app::lists::TProgreso& progreso) {
  {
    // Emptied before any early return, so a run that finds nothing leaves no rows of an earlier
    // report. The block closes this table object before another is opened for appending.
    calc::TTabla lista(ctx, TBase::Local, "ListaManttoEqui");
    lista->EmptyTable();
  }
  // "Equipo Selccionado" on no machine selects none.
  if (c.EquipoSeleccionado && equipo <= 0) return 0;
  TTextoFiltro equipos(TTextoFiltro::TUnion::Where);
  if (c.EquipoSeleccionado) equipos.Clave(Q("Codigo = "), equipo);
  TConsulta e(ctx, TBase::Principal, {"Select * Into Memory BdEquipos from Equipos1"});
  e.Linea(calc::Ansi(equipos.Resultado()));
  // The company heading of the report hangs on the same setting, so rows of one company must come
  // together whenever that heading is on.
  e.Linea(ctx.Config().Empre_Equi_Activa ? "ORDER BY S_Empresa, Matri_Equi, Codigo" : "ORDER BY Matri_Equi, Codigo");
  // The machines in the report's order, each once, and where each stands.
  kit::TFilasPorVehiculo elegidos;
  // Holds the record number of each accepted machine. A number is pushed only when Elegir accepts
  // the code, which keeps the index equal to the place Recorrer passes as `lugar`.
  std::vector<std::int64_t> filaEquipo;
  for (e.Abrir(); !e.q().Eof(); e.q().Next()) {
    if (elegidos.Elegir(Entero(e.Campo("CODIGO")))) filaEquipo.push_back(e.q().RecNo());
  }
  if (elegidos.Vacio()) return 0;
  // Every source read once for all of them: the records (each machine's
  // in the order its own query gives, by date), their task names and,
  // for the task report, which records hold a task asked.
  TTextoFiltro registros(TTextoFiltro::TUnion::Where);
  registros.Clave(Q("Cod_Equipo = "), elegidos.Unico())
      .Clave(Q("Taller = "), c.Taller)
      .Desde(Q("Fecha"), c.Desde)
      .Hasta(Q("Fecha"), c.Hasta);
  TConsulta r(ctx, TBase::Principal, {"Select * Into Memory BdManttoEqui from ManttoEquipos"});
  r.Linea(calc::Ansi(registros.Resultado()));
  r.Linea("ORDER BY Fecha, Codigo");
  engine::TEngineQuery& rq = r.Abrir();
  // Files each record under its machine while reading by date; Recorrer later goes back over the
  // same rq, so the query has to stay open until then.
  for (; !rq.Eof(); rq.Next()) elegidos.Anotar(Entero(rq.FieldByName("COD_EQUIPO")), rq);
  const std::unordered_map<int, QString> tareas = NombresTareasEqui(ctx, "TareasMttoEquiRealizadas");
  const std::unordered_map<int, QString> otras = NombresTareasEqui(ctx, "OtrasTarMttoEquiReali");
  std::set<std::pair<int, int>> conTarea;
  if (tipo != TTipoTareaManttoEqui::Ninguna)
    conTarea = RegistrosConTareaEqui(ctx, c, tipo == TTipoTareaManttoEqui::OtrasTareas);
  const auto nombres = [](const std::unordered_map<int, QString>& de, int registro) {
    const auto it = de.find(registro);
    return it == de.end() ? QString() : it->second;
  };

  calc::TTabla lista(ctx, TBase::Local, "ListaManttoEqui");
  engine::TEngineTable& l = lista.t();
  const engine::TDataSet& m = e.q();
  // All the rows are posted within one unit of work on the local base, confirmed only after the
  // last one; an exception on the way skips Confirmar.
  calc::TUnidadTrabajo unidad(ctx, TBase::Local);
  int filas = 0;
  std::size_t pasos = 0;  // one step per machine, after its records
  // Brings the machine steps up to `hasta`; steps for records are given apart and not counted in
  // `pasos`. Two machines with 2 and 1 records give 2 record steps, 1 machine step on reaching the
  // second, 1 record step and 1 closing machine step: 5 in all.
  const auto avanzar = [&](std::size_t hasta) {
    for (; pasos < hasta; ++pasos) progreso.Paso();
  };
  // Starts at a value no place can have, so the first record always moves the machine query to its
  // row.
  std::size_t actual = filaEquipo.size();
  elegidos.Recorrer(rq, [&](std::size_t lugar) {
    if (lugar != actual) {
      avanzar(lugar);
      e.q().SetRecNo(filaEquipo[lugar]);
      actual = lugar;
    }
    const int codigo = Entero(m.FieldByName("CODIGO"));
    const int registro = Entero(rq.FieldByName("CODIGO"));
    progreso.Paso();
    // The task report lists a record once, when it holds a task asked.
    if (tipo != TTipoTareaManttoEqui::Ninguna && !conTarea.count({registro, codigo})) return;
    auto copiar = [&l](const char* destino, const engine::TDataSet& origen, const char* campo) {
      l.FieldByName(destino).Assign(origen.FieldByName(campo));
    };
    l.Append();
    copiar("EMPRESA", m, "S_EMPRESA");
    copiar("S_EQUIPO", m, "S_TIPO_EQUI");
    copiar("MATRI_EQUI", m, "MATRI_EQUI");
    copiar("MARCA_EQUI", m, "S_MARCA_EQUI");
    copiar("MODELO_EQUI", m, "S_MODELO_EQUI");
    // COD_EQUIPO receives the machine's CODIGO, and COD_EQUI below receives its COD_EQUIPO; the
    // names do not match across the tables.
    copiar("COD_EQUIPO", m, "CODIGO");
    copiar("MATRI_VEHI", m, "S_MATRI_VEHI");
    copiar("COD_EQUI", m, "COD_EQUIPO");
    copiar("HORAS_TRABAJO", m, "HORAS_TRABAJO");
    if (calc::Fecha(rq.FieldByName("FECHA")).isValid()) copiar("FECHA", rq, "FECHA");
    copiar("HORAS", rq, "HORAS");
    copiar("S_TALLER", rq, "S_TALLER");
    copiar("FACTURA", rq, "FACTURA");
    copiar("NOTAS", rq, "NOTAS");
    l.FieldByName("COD_MANTTO").SetAsInteger(registro);
    l.FieldByName("TAREAS").SetAsString(calc::Ansi(nombres(tareas, registro)));
    l.FieldByName("OTRAS_TAREAS").SetAsString(calc::Ansi(nombres(otras, registro)));
    l.Post();
    ++filas;
  });
  avanzar(elegidos.Cuantos());
  unidad.Confirmar();
  return filas;
}

mantto::TOpcionesInformeMantto OpcionesInformeManttoEqui(const calc::CalcContext& ctx,
                                                         const TCriteriosListaManttoEqui& c, bool listaTareas) {
  const mantto::TTipoMantto& tipo = mantto::TipoManttoEquipo();
  mantto::TOpcionesInformeMantto o = mantto::OpcionesInformeTipo(tipo, false);
  const QString& periodo = c.TextoPeriodo;
  // The limits are the heading plus a full period of 60 characters: 23 + 60 = 83 for the task
  // report and 34 + 60 = 94 for the other.
  o.Titulo = listaTareas ? (QStringLiteral("Tareas de Mantenimiento") + periodo).left(83)
                         : (QStringLiteral("Tareas de Mantenimiento de Equipos") + periodo).left(94);
  o.TituloNotas = QStringLiteral("Observaciones");
  o.CabeceraEmpresa = ctx.Config().Empre_Equi_Activa;
  o.PieEmpresa = !c.EquipoSeleccionado;
  o.ManoObra = c.ManoObra;
  o.Materiales = c.Materiales;
  // The task tables are named only for the task report.
  if (listaTareas) {
    o.TablaTareas = tipo.Tareas;
    o.TablaOtrasTareas = tipo.OtrasTareas;
  }
  return o;
}

// ---- The dialog

void TFiltroListaManttoEqui::Mostrar() {
  // Resets criteria only: filas_, listaTareas_ and informeProx_ still describe the last Aceptar.
  kit::TCriteriosDialogoHisto::Mostrar();
  ElegirSecciones(2);
  tipo_ = TTipoTareaManttoEqui::Ninguna;
  prox_ = false;
  del_.clear();
  al_.clear();
  periodo_.clear();
}

// The base class turns the text into c_.Desde, so it has to run before the date is tested. al_ is
// kept although the title drops it: after typing "Hasta" and then "Desde" the title shows " Del "
// alone, and typing "Hasta" again brings both back.
void TFiltroListaManttoEqui::CambiarDesde(const QString& texto) {
  kit::TCriteriosDialogoHisto::CambiarDesde(texto);
  if (!c_.Desde.isValid()) return FechasSinOrden();
  del_ = TextoPeriodoManttoEqui(c_.Desde, {});
  periodo_ = del_.left(60);
}

void TFiltroListaManttoEqui::CambiarHasta(const QString& texto) {
  kit::TCriteriosDialogoHisto::CambiarHasta(texto);
  if (!c_.Hasta.isValid()) return FechasSinOrden();
  al_ = TextoPeriodoManttoEqui({}, c_.Hasta);
  periodo_ = (del_ + al_).left(60);
}

// The base removes the date first; FechasSinOrden drops a text only when it finds its date no
// longer valid.
void TFiltroListaManttoEqui::QuitarDesde() {
  kit::TCriteriosDialogoHisto::QuitarDesde();
  FechasSinOrden();
}

void TFiltroListaManttoEqui::QuitarHasta() {
  kit::TCriteriosDialogoHisto::QuitarHasta();
  FechasSinOrden();
}

// A date gone: the texts of the dates left.
void TFiltroListaManttoEqui::FechasSinOrden() {
  if (!c_.Desde.isValid()) del_.clear();
  if (!c_.Hasta.isValid()) al_.clear();
  periodo_ = (del_ + al_).left(60);
}

// Any option other than 0 or 1 counts as no kind. With 1, the next-maintenance choice and the
// "Tarea" criterion go and "OtraTarea" stays; with -1 both tasks go and prox_ is left as it was.
void TFiltroListaManttoEqui::ElegirTipoTarea(int opcion) {
  tipo_ = opcion == 0   ? TTipoTareaManttoEqui::Mantenimiento
          : opcion == 1 ? TTipoTareaManttoEqui::OtrasTareas
                        : TTipoTareaManttoEqui::Ninguna;
  // A task kind takes the place of the next-maintenance report, and of the
  // other kind's task.
  if (tipo_ != TTipoTareaManttoEqui::Ninguna) prox_ = false;
  if (tipo_ != TTipoTareaManttoEqui::Mantenimiento) QuitarOtro(kTarea);
  if (tipo_ != TTipoTareaManttoEqui::OtrasTareas) QuitarOtro(kOtraTarea);
}

// Ignored while a task kind is chosen. Together with ElegirTipoTarea this keeps a task kind and
// prox_ from being set at once.
void TFiltroListaManttoEqui::ElegirProxMantto(bool elegido) { prox_ = elegido && ProxManttoHabilitado(); }

// A value outside 0 to 2 falls back to 2, both sections.
void TFiltroListaManttoEqui::ElegirSecciones(int opcion) { secciones_ = opcion < 0 || opcion > 2 ? 2 : opcion; }

TCriteriosListaManttoEqui TFiltroListaManttoEqui::CriteriosInforme() const {
  TCriteriosListaManttoEqui r;
  r.Taller = c_.Taller;
  r.Desde = c_.Desde;
  r.Hasta = c_.Hasta;
  r.Tarea = c_.Otro(kTarea);
  r.OtraTarea = c_.Otro(kOtraTarea);
  r.EquipoSeleccionado = c_.Seleccion == 0;
  // Option 0 gives labour without materials, 1 materials without labour, 2 both, as each test
  // excludes only the other's option.
  r.ManoObra = secciones_ != 1;
  r.Materiales = secciones_ != 0;
  r.TextoPeriodo = periodo_;
  return r;
}

TFiltroListaManttoEqui::TResultado TFiltroListaManttoEqui::Aceptar(int equipo) {
  const TCriteriosListaManttoEqui c = CriteriosInforme();
  listaTareas_ = tipo_ != TTipoTareaManttoEqui::Ninguna;
  informeProx_ = prox_ && !listaTareas_;
  {
    // `progreso` calls `fase` by reference, so `fase` is declared first and outlives it. The block
    // ends both before any message is shown.
    mantto::TFaseProgreso fase(Progreso, mantto::TTituloProgreso::Informe);
    app::lists::TProgreso progreso([&fase](int) { fase.Avanzar(); });
    if (informeProx_) {
      {
        // Emptied here because with no current machine the call that fills the table is skipped,
        // and earlier rows would remain.
        calc::TTabla lista(ctx_, TBase::Local, "ListaProxManttoEqui");
        lista->EmptyTable();
      }
      app::lists::TCriteriosEquipos equipos;
      equipos.SoloUno = c.EquipoSeleccionado;
      equipos.Equipo = equipo;
      filas_ = c.EquipoSeleccionado && equipo <= 0
                   ? 0
                   : app::lists::PrepararListaProxManttoEqui({ctx_.sesion, ctx_.base},
                                                             {ctx_.sesion_local, ctx_.base_local}, equipos, c.Taller,
                                                             c.Desde, c.Hasta);
    } else {
      filas_ = LlenarListaManttoEqui(ctx_, c, equipo, tipo_, progreso);
    }
  }
  if (filas_ == 0) {
    common::MostrarMensaje(Q("Atención"), informeProx_ ? Q("No hay datos para listar") : Q("No hay datos para Imprimir"),
                           common::TipoMensaje::Error);
    return TResultado::SinDatos;
  }
  return TResultado::Informe;
}

// Without a next-maintenance report to give, the result is an empty PreparedReport, not an error.
platform::report::PreparedReport TFiltroListaManttoEqui::Informe() const {
  if (informeProx_) {
    std::optional<platform::report::PreparedReport> prox = InformeProxManttoEqui(ctx_);
    return prox ? std::move(*prox) : platform::report::PreparedReport{};
  }
  return mantto::InformeMantto(ctx_, OpcionesInformeManttoEqui(ctx_, CriteriosInforme(), listaTareas_), {}).Paginas;
}

}  // namespace equipos
