/*
 * Keeps the due row of each machine and task in ProxManttoEqui and turns those rows into pending
 * tasks and notices. After a maintenance, CalcularProxTareaEqui moves the due rows of the tasks
 * done, through GuardarProxManttoEqui, and removes those of deleted tasks.
 * CalcularProxManttoEquipo then compares due hours and dates with the machine's current hours and
 * today, and rewrites QMttoPdteEqui and QManttoEqui. It reads what the first one stored, so due
 * rows must be up to date before it runs.
 */
#include "app/calc/prox_mantto_equipo.h"

#include <sstream>

#include "app/calc/filtros_calc.h"
#include "app/calc/plazos_mantto.h"

namespace calc {

namespace {

// A column the target table does not have is skipped without error.
void PonerCampo(engine::TDataSet& tabla, const char* campo, const engine::TField& valor) {
  if (engine::TField* f = tabla.FindField(campo)) f->Assign(valor);
}
void PonerTexto(engine::TDataSet& tabla, const char* campo, const std::string& valor) {
  // The text is cut to the column's size in bytes, and a size of 0 or less means no cut.
  if (engine::TField* f = tabla.FindField(campo)) f->SetAsString(valor.substr(0, static_cast<std::size_t>(f->Size() > 0 ? f->Size() : valor.size())));
}

std::string NumPedido(const CalcContext& ctx, int equipo, int mantto) {
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbMtto from ManttoEquipos", "Where Cod_Equipo = :CodEqui", "and Codigo = :CodMto"});
  q.Param("CodEqui").SetAsInteger(equipo);
  q.Param("CodMto").SetAsInteger(mantto);
  q.Abrir();
  // A maintenance that is not found for this machine gives an empty order number, which
  // AnadirPedido then ignores.
  return q.q().IsEmpty() ? std::string() : q.Campo("NUM_PEDIDO").AsString();
}

// The list of deleted lines comes from the local database, but the due rows are deleted in the
// main one, one task at a time.
void BorrarTareasEliminadas(const CalcContext& ctx, int equipo) {
  TConsulta eliminadas(ctx, TBase::Local,
                       {"Select * Into Memory DbTareas from AuxTarManEquiReali", "Where Accion = 'E' and Cod_Equipo = :e"});
  eliminadas.Param("e").SetAsInteger(equipo);
  engine::TEngineQuery& q = eliminadas.Abrir();
  for (q.First(); !q.Eof(); q.Next()) {
    TConsulta borrar(ctx, TBase::Principal,
                     {"Delete from ProxManttoEqui", "Where Cod_Equipo = :ICodEqui", "and Tarea = :ICodTarea"});
    borrar.Param("ICodEqui").SetAsInteger(equipo);
    borrar.Param("ICodTarea").SetAsInteger(Entero(q.FieldByName("TAREA")));
    borrar.Ejecutar();
  }
}

}  // namespace

// Adds an order number to a comma-separated list unless it is already there. Whole entries are
// compared after dropping leading spaces, so "5" is added to "12, 15" but "15" is not.
std::string AnadirPedido(const std::string& lista, const std::string& pedido, std::size_t ancho) {
  if (pedido.empty()) return lista;
  if (lista.empty()) return pedido.substr(0, ancho);
  std::stringstream partes(lista);
  for (std::string parte; std::getline(partes, parte, ',');) {
    const std::size_t inicio = parte.find_first_not_of(' ');
    if (inicio != std::string::npos && parte.substr(inicio) == pedido) return lista;
  }
  return (lista + ", " + pedido).substr(0, ancho);
}

void GuardarProxManttoEqui(const CalcContext& ctx, int tarea, int mantto, const std::string& s_tarea, int meses,
                           int dias, int horas_intervalo, int equipo, std::optional<double> horas, const QDate& fecha) {
  TTabla prox(ctx, TBase::Principal, "ProxManttoEqui");
  // Machine and task together identify the row, so a repeated maintenance updates it instead of
  // adding a second one.
  if (prox->Locate("COD_EQUIPO;TAREA", {equipo, tarea})) {
    prox->Edit();
  } else {
    prox->Append();
  }
  prox.Campo("S_TAREA").SetAsString(s_tarea);
  prox.Campo("FECHA").SetAsFloat(DiaMotor(fecha));
  // Without a reading the HORAS already stored in an edited row stay.
  if (horas) prox.Campo("HORAS").SetAsFloat(*horas);
  prox.Campo("TAREA").SetAsInteger(tarea);
  prox.Campo("COD_EQUIPO").SetAsInteger(equipo);
  prox.Campo("COD_MANTTO").SetAsInteger(mantto);
  prox.Campo("fPrueba").SetAsBoolean(ValorDatosPrueba());
  // A plan with neither months nor days gives no date, and the due date of an edited row is left
  // as it was.
  if (const auto fecha_prox = FechaProxEquipo(fecha, meses, dias)) {
    prox.Campo("FECHAPROXMANTTO").SetAsFloat(DiaMotor(*fecha_prox));
  }
  // Due hours need both an interval and a reading: 1200 hours with an interval of 250 give 1450.
  if (horas_intervalo > 0 && horas) prox.Campo("HORASPROXMANTTO").SetAsFloat(*horas + horas_intervalo);
  // Checked after the assignments because an edited row may still hold older values. Zero means no
  // due point here, so it is stored as null.
  if (Numero(prox.Campo("HORASPROXMANTTO")) == 0) prox.Campo("HORASPROXMANTTO").Clear();
  if (Numero(prox.Campo("FECHAPROXMANTTO")) <= 0) prox.Campo("FECHAPROXMANTTO").Clear();
  prox->Post();
}

namespace {

// Writes the due rows for one maintenance inside a single unit of work, confirmed only after the
// last task. An exception on the way leaves it unconfirmed.
void MoverTareas(const CalcContext& ctx, int mantto, int marca, int modelo, int equipo) {
  TUnidadTrabajo uow(ctx);
  TConsulta registro(ctx, TBase::Principal,
                     {"Select * Into Memory DbManttoEqui from ManttoEquipos", "Where Codigo = :ICodMantto"});
  registro.Param("ICodMantto").SetAsInteger(mantto);
  engine::TEngineQuery& r = registro.Abrir();
  if (r.IsEmpty()) return;
  const QDate fecha = Fecha(r.FieldByName("FECHA"));
  // Null hours are kept apart from 0: null leaves the stored hours alone, while 0 would be written
  // as a real reading.
  const std::optional<double> horas =
      r.FieldByName("HORAS").IsNull() ? std::nullopt : std::optional<double>(Numero(r.FieldByName("HORAS")));
  TConsulta tareas(ctx, TBase::Principal,
                   {"Select * Into Memory DbTabla from TareasMttoEquiRealizadas", "Where Cod_Mantto = :ICodMantto",
                    "and Cod_Equipo = :ICodEqui"});
  // Another machine's record staged under the same reserved code is not ours.
  tareas.Param("ICodMantto").SetAsInteger(mantto);
  tareas.Param("ICodEqui").SetAsInteger(equipo);
  engine::TEngineQuery& t = tareas.Abrir();
  for (t.First(); !t.Eof(); t.Next()) {
    TConsulta plan(ctx, TBase::Principal,
                   {"Select * Into Memory DbIntervalosEqui from IntervalosEqui",
                    "Where Tarea = :t and Marca = :ma and Modelo = :mo"});
    plan.Param("t").SetAsInteger(Entero(t.FieldByName("TAREA")));
    plan.Param("ma").SetAsInteger(marca);
    plan.Param("mo").SetAsInteger(modelo);
    engine::TEngineQuery& p = plan.Abrir();
    // A task without a plan for this make and model gets no due row, and the others go on.
    if (p.IsEmpty()) continue;
    GuardarProxManttoEqui(ctx, Entero(p.FieldByName("TAREA")), mantto, p.FieldByName("S_TAREA").AsString(),
                          Entero(p.FieldByName("INTERVALOMESES")), Entero(p.FieldByName("INTERVALODIAS")),
                          HorasEnteras(Numero(p.FieldByName("INTERVALOHORAS"))), equipo, horas, fecha);
  }
  uow.Confirmar();
}

}  // namespace

// Needs the maintenance record to exist already, since the machine's code is taken from it. If it
// is not found, nothing is written and the returned table list is empty.
TTablasEscritas CalcularProxTareaEqui(const CalcContext& ctx, int mantto, int marca, int modelo) {
  int equipo = 0;
  {
    TConsulta registro(ctx, TBase::Principal,
                       {"Select Cod_Equipo Into Memory DbManttoEqui from ManttoEquipos", "Where Codigo = :ICodMantto"});
    registro.Param("ICodMantto").SetAsInteger(mantto);
    registro.Abrir();
    if (registro.q().IsEmpty()) return {};
    equipo = Entero(registro.Campo("COD_EQUIPO"));
  }
  // The deleted task lines lose their due rows also when moving failed.
  try {
    MoverTareas(ctx, mantto, marca, modelo, equipo);
  } catch (...) {
    try {
      // An error in this cleanup is swallowed so that the caller gets the first one, from the
      // move.
      BorrarTareasEliminadas(ctx, equipo);
    } catch (...) {
    }
    throw;
  }
  // Comes after the move so that a due row just written for a task marked 'E' is removed too. Here
  // an error does reach the caller.
  BorrarTareasEliminadas(ctx, equipo);
  return {"ProxManttoEqui"};
}

// Rebuilds the pending tasks and notices of one machine when uno is set, or of those the filter
// lets through. Each machine has its own unit of work, so an error stops the run but leaves the
// machines before it confirmed.
TTablasEscritas CalcularProxManttoEquipo(const CalcContext& ctx, int codigo, bool uno,
                                         const app::shell::TFiltroEquipos& filtro,
                                         const std::function<void(int)>& durante) {
  TConsulta equipos(ctx, TBase::Principal,
                    {"Select * Into Memory DbEqui", "from Equipos1" + CondicionEquipos(filtro, uno ? codigo : 0)});
  engine::TEngineQuery& e = equipos.Abrir();
  const app::shell::TConfig& config = ctx.Config();
  const QDate hoy = ctx.Hoy();
  for (e.First(); !e.Eof(); e.Next()) {
    const int equipo = Entero(e.FieldByName("CODIGO"));
    TUnidadTrabajo uow(ctx);
    TTabla pendientes(ctx, TBase::Principal, "QMttoPdteEqui");
    TTabla aviso(ctx, TBase::Principal, "QManttoEqui");
    // The machine's old pending rows go first, otherwise every run would add the same tasks again.
    TConsulta borrar(ctx, TBase::Principal, {"Delete from QMttoPdteEqui", "Where Cod_Equipo = :e"});
    borrar.Param("e").SetAsInteger(equipo);
    borrar.Ejecutar();
    // The hook runs before the machine is read again below, so the calculation uses its row as it
    // stands afterwards. If the machine has gone by then, its turn ends without Confirmar.
    if (durante) durante(equipo);
    TConsulta actual(ctx, TBase::Principal, {"Select * Into Memory DbEquiActual from Equipos1", "Where Codigo = :e"});
    actual.Param("e").SetAsInteger(equipo);
    engine::TEngineQuery& a = actual.Abrir();
    if (a.IsEmpty()) continue;
    const double horas = Numero(a.FieldByName("HORAS_TRABAJO"));
    TConsulta tareas(ctx, TBase::Principal,
                     {"Select * Into Memory BdProxMtto from ProxManttoEqui", "Where Cod_Equipo = :CodEqui"});
    tareas.Param("CodEqui").SetAsInteger(equipo);
    engine::TEngineQuery& t = tareas.Abrir();
    bool hay = false;
    for (t.First(); !t.Eof(); t.Next()) {
      // Hours and date are judged separately, so one task can give two pending rows. With 1190
      // hours worked, 1200 due and a margin of 20, the hours text is set even if the date is far
      // off.
      const QString estados[] = {
          EstadoHoras(horas, Numero(t.FieldByName("HORASPROXMANTTO")), config.Horas_Equipos),
          EstadoFecha(hoy, Fecha(t.FieldByName("FECHAPROXMANTTO")), config.Dias_Mantto_Equi)};
      for (const QString& estado : estados) {
        if (estado.isEmpty()) continue;
        pendientes->Append();
        pendientes.Campo("COD_EQUIPO").SetAsInteger(equipo);
        PonerCampo(pendientes.t(), "S_EQUIPO", a.FieldByName("S_TIPO_EQUI"));
        PonerCampo(pendientes.t(), "TAREA", t.FieldByName("TAREA"));
        PonerCampo(pendientes.t(), "S_TAREA", t.FieldByName("S_TAREA"));
        PonerTexto(pendientes.t(), "ESTADO", Ansi(estado));
        pendientes.Campo("fPrueba").SetAsBoolean(ValorDatosPrueba());
        pendientes->Post();

        const std::string pedido = NumPedido(ctx, equipo, Entero(t.FieldByName("COD_MANTTO")));
        // QManttoEqui holds one row per machine, however many tasks are pending: the first notice
        // adds it and later ones add their order numbers. The row is not emptied at the start, so
        // numbers from earlier runs stay in the list while the machine still has notices.
        if (aviso->Locate("COD_EQUIPO", equipo)) {
          aviso->Edit();
          if (engine::TField* lista = aviso->FindField("NUM_PEDIDO")) {
            lista->SetAsString(AnadirPedido(lista->AsString(), pedido, static_cast<std::size_t>(lista->Size())));
          }
          PonerCampo(aviso.t(), "S_EQUIPO", a.FieldByName("S_TIPO_EQUI"));
        } else {
          aviso->Append();
          PonerTexto(aviso.t(), "NUM_PEDIDO", pedido);
        }
        aviso.Campo("COD_EQUIPO").SetAsInteger(equipo);
        for (const char* campo : {"MATRI_EQUI", "S_MARCA_EQUI", "S_MODELO_EQUI", "S_EMPRESA", "S_TIPO_EQUI", "EMPRESA",
                                  "MARCA_EQUI", "MODELO_EQUI", "ESTADO_EQUI", "FECHA_ALTA", "TIPO_EQUI"}) {
          PonerCampo(aviso.t(), campo, a.FieldByName(campo));
        }
        // The two codes differ: COD_EQUIPO of the notice is the machine's CODIGO, used for
        // searching, while COD_EQUI takes the machine's own COD_EQUIPO field.
        PonerCampo(aviso.t(), "COD_EQUI", a.FieldByName("COD_EQUIPO"));
        aviso.Campo("fPrueba").SetAsBoolean(ValorDatosPrueba());
        aviso->Post();
        hay = true;
      }
    }
    // With no task due any more the machine's notice row is removed, and its list of order numbers
    // goes with it.
    if (!hay) {
      TConsulta sin_avisos(ctx, TBase::Principal, {"Delete from QManttoEqui", "Where Cod_Equipo = :e"});
      sin_avisos.Param("e").SetAsInteger(equipo);
      sin_avisos.Ejecutar();
    }
    uow.Confirmar();
  }
  return {"QMttoPdteEqui", "QManttoEqui"};
}

}  // namespace calc
