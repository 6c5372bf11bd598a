/*
 * Keeps the due values of vehicle maintenance and the pending notices in step with the work done.
 * CalcularProxTareaVehi handles one maintenance: for each task line with an interval it first
 * records whether the earlier due values were met, then stores the new ones in ProxMantto.
 * CalcularProxManttoVehiculo compares those stored values with the vehicle's counters, today's
 * date and the configured margins to build the notices, so it has to run afterwards for a new
 * maintenance to show in them. CalcularFaltaProxMantto is plain arithmetic on values the caller
 * passes in.
 */
#include "app/calc/prox_mantto_vehiculo.h"

#include "app/calc/avisos_mantto_flota.h"
#include "app/calc/filtros_calc.h"
#include "app/calc/plazos_mantto.h"

namespace calc {

namespace {

// Kilometre and hour intervals of 0 mean the task is not planned in that unit;
// CalcularProxTareaVehi adds only those above 0.
struct TIntervalo {
  int tarea = 0;
  std::string s_tarea;
  int km = 0, horas = 0, meses = 0, dias = 0;
};

// Empty when the vehicle has no interval for the task, which makes the caller skip that task
// altogether.
std::optional<TIntervalo> Intervalo(const CalcContext& ctx, int vehiculo, int tarea) {
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbIntervalosMantto", "from IntervalosMantto",
               "Where Matricula = :CodigoMatri and Tarea = :t"});
  q.Param("CodigoMatri").SetAsInteger(vehiculo);
  q.Param("t").SetAsInteger(tarea);
  q.Abrir();
  if (q.q().IsEmpty()) return std::nullopt;
  return TIntervalo{Entero(q.Campo("TAREA")), q.Campo("S_TAREA").AsString(), Entero(q.Campo("INTERVALOKM")),
                    Entero(q.Campo("INTERVALOHORAS")), Entero(q.Campo("INTERVALOMESES")),
                    Entero(q.Campo("INTERVALODIAS"))};
}

// Here MATRICULA is text, looked up by the vehicle's code. In ProxMantto, QManttoPdte and
// IntervalosMantto the field of the same name holds the numeric code.
std::string Matricula(const CalcContext& ctx, int vehiculo) {
  TConsulta q(ctx, TBase::Principal, {"Select Matricula Into Memory DbMatri from Matriculas", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(vehiculo);
  q.Abrir();
  return q.q().IsEmpty() ? std::string() : q.Campo("MATRICULA").AsString();
}

// The maintenance must belong to this vehicle: a code found under another one gives an empty text,
// as does a missing one.
std::string NumPedidoVehiculo(const CalcContext& ctx, int vehiculo, int mantto) {
  TConsulta q(ctx, TBase::Principal,
              {"Select * Into Memory DbMtto from Mantenimiento", "Where Matricula = :CodMatri", "and Codigo = :CodMto"});
  q.Param("CodMatri").SetAsInteger(vehiculo);
  q.Param("CodMto").SetAsInteger(mantto);
  q.Abrir();
  return q.q().IsEmpty() ? std::string() : q.Campo("NUM_PEDIDO").AsString();
}

}  // namespace

TTablasEscritas CalcularProxTareaVehi(const CalcContext& ctx, int mantto, int vehiculo, int km, double horas,
                                      const QDate& fecha) {
  // One unit of work spans all the tasks, so the on-time records and the due values are confirmed
  // together.
  TUnidadTrabajo uow(ctx);
  TConsulta tareas(ctx, TBase::Principal,
                   {"Select * Into Memory DbTablaTareas", "from TareasManttoRealizadas", "Where Cod_Mantto = :CodMantto"});
  tareas.Param("CodMantto").SetAsInteger(mantto);
  engine::TEngineQuery& q = tareas.Abrir();
  TTabla prox(ctx, TBase::Principal, "ProxMantto");
  TTabla promedio(ctx, TBase::Principal, "PromedioMantto");
  const std::string matricula = Matricula(ctx, vehiculo);
  for (q.First(); !q.Eof(); q.Next()) {
    const std::optional<TIntervalo> intervalo = Intervalo(ctx, vehiculo, Entero(q.FieldByName("TAREA")));
    if (!intervalo) continue;
    // The task's previous due values are read here, before the row is edited below, because the
    // on-time flags are judged against them.
    const bool existe = prox->Locate("MATRICULA;COD_TAREA", {vehiculo, intervalo->tarea});
    // A record older than the one that set the task's base leaves that base.
    const int base_mantto = existe ? Entero(prox.Campo("COD_MANTTO")) : 0;
    // For example, the base was set by maintenance 12 on 10 May and maintenance 9, dated 3 March,
    // is saved now: the base is later, so it stays. An equal date does not count as later, and a
    // maintenance can always replace a base it set itself.
    const bool base_posterior = base_mantto > 0 && base_mantto != mantto &&
                                Fecha(prox.Campo("FECHA")).isValid() && Fecha(prox.Campo("FECHA")) > fecha;
    const int km_antes = existe ? Entero(prox.Campo("KMPROXMANTTO")) : 0;
    const double horas_antes = existe ? Numero(prox.Campo("HORASPROXMANTTO")) : 0;
    const QDate fecha_antes = existe ? Fecha(prox.Campo("FECHAPROXMANTTO")) : QDate();

    // Keyed by task and maintenance, so saving the same maintenance again edits its record instead
    // of adding a second one.
    if (promedio->Locate("COD_TAREA;COD_MANTTO", {intervalo->tarea, mantto})) {
      promedio->Edit();
    } else {
      promedio->Append();
    }
    promedio.Campo("FECHA_MANTTO").SetAsFloat(DiaMotor(fecha));
    promedio.Campo("COD_MATRI").SetAsInteger(vehiculo);
    promedio.Campo("S_MATRICULA").SetAsString(matricula);
    promedio.Campo("COD_TAREA").SetAsInteger(intervalo->tarea);
    promedio.Campo("S_TAREA").SetAsString(intervalo->s_tarea);
    promedio.Campo("COD_MANTTO").SetAsInteger(mantto);
    // Without an earlier due value there is nothing to judge and the flag is left untouched. With
    // 60000 km due, doing the task at 59500 or exactly 60000 is on time, and at 60001 it is late.
    // Date and hours follow the same rule.
    if (km_antes > 0) promedio.Campo("KILOMETROS_OK").SetAsBoolean(km_antes >= km);
    if (fecha_antes.isValid()) promedio.Campo("FECHA_OK").SetAsBoolean(fecha_antes >= fecha);
    if (horas_antes > 0) promedio.Campo("HORAS_OK").SetAsBoolean(horas_antes >= horas);
    promedio->Post();
    // This comes after the Post, so an older maintenance still gets its on-time record although it
    // does not move the due values.
    if (base_posterior) continue;

    if (existe) {
      prox->Locate("MATRICULA;COD_TAREA", {vehiculo, intervalo->tarea});
      prox->Edit();
    } else {
      prox->Append();
      prox.Campo("MATRICULA").SetAsInteger(vehiculo);
    }
    prox.Campo("FECHA").SetAsFloat(DiaMotor(fecha));
    prox.Campo("TAREA").SetAsString(intervalo->s_tarea);
    prox.Campo("KILOMETROS").SetAsInteger(km);
    prox.Campo("HORAS").SetAsFloat(horas);
    prox.Campo("COD_TAREA").SetAsInteger(intervalo->tarea);
    prox.Campo("COD_MANTTO").SetAsInteger(mantto);
    prox.Campo("fPrueba").SetAsBoolean(ValorDatosPrueba());
    // Done at 120000 km with an interval of 30000, the task is next due at 150000. A unit without
    // an interval keeps whatever due value the row had.
    if (intervalo->km > 0) prox.Campo("KMPROXMANTTO").SetAsInteger(km + intervalo->km);
    if (intervalo->horas > 0) prox.Campo("HORASPROXMANTTO").SetAsFloat(horas + intervalo->horas);
    if (const auto fecha_prox = FechaProxVehiculo(fecha, intervalo->meses, intervalo->dias)) {
      prox.Campo("FECHAPROXMANTTO").SetAsFloat(DiaMotor(*fecha_prox));
    }
    // Absent due values are stored as null rather than as 0 hours or a day number of 0.
    if (Numero(prox.Campo("HORASPROXMANTTO")) == 0) prox.Campo("HORASPROXMANTTO").Clear();
    if (Numero(prox.Campo("FECHAPROXMANTTO")) <= 0) prox.Campo("FECHAPROXMANTTO").Clear();
    prox->Post();
  }
  uow.Confirmar();
  return {"ProxMantto", "PromedioMantto"};
}

TTablasEscritas CalcularProxManttoVehiculo(const CalcContext& ctx, int codigo, bool uno,
                                           const app::shell::TFiltroVehiculos& filtro,
                                           const std::function<void(int)>& durante) {
  // Many vehicles: set-wide reads, and writes only where rows differ.
  if (!uno) return RehacerAvisosVehiculos(ctx, CondicionVehiculos(filtro, 0), durante);
  // Only the single-vehicle case gets here, so the condition is built with codigo.
  TConsulta vehiculos(ctx, TBase::Principal,
                      {"Select * Into Memory DbMatri", "from Matriculas " + CondicionVehiculos(filtro, uno ? codigo : 0)});
  engine::TEngineQuery& v = vehiculos.Abrir();
  const app::shell::TConfig& config = ctx.Config();
  const QDate hoy = ctx.Hoy();
  for (v.First(); !v.Eof(); v.Next()) {
    const int vehiculo = Entero(v.FieldByName("CODIGO"));
    TUnidadTrabajo uow(ctx);
    // Both notice tables join the transaction before anything is read.
    TTabla pendientes(ctx, TBase::Principal, "QManttoPdte");
    TTabla vehiculos_aviso(ctx, TBase::Principal, "QMantto");
    // The pending rows are deleted and written anew, so the appends below need no search for
    // duplicates. The QMantto row is edited in place instead, which lets its order number survive.
    TConsulta borrar(ctx, TBase::Principal, {"Delete from QManttoPdte", "Where Matricula = :v"});
    borrar.Param("v").SetAsInteger(vehiculo);
    borrar.Ejecutar();
    if (durante) durante(vehiculo);
    // Re-read: the vehicle's counters as stored now.
    TConsulta actual(ctx, TBase::Principal, {"Select * Into Memory DbVehi from Matriculas", "Where Codigo = :v"});
    actual.Param("v").SetAsInteger(vehiculo);
    engine::TEngineQuery& a = actual.Abrir();
    // A vehicle that is no longer stored ends its turn here, before Confirmar.
    if (a.IsEmpty()) continue;
    const int km = Entero(a.FieldByName("KILOMETROS"));
    const double horas = Numero(a.FieldByName("TOTAL_HORAS"));

    TConsulta tareas(ctx, TBase::Principal,
                     {"Select * Into Memory BdProxMtto from ProxMantto", "Where Matricula = :CodMatri"});
    tareas.Param("CodMatri").SetAsInteger(vehiculo);
    engine::TEngineQuery& t = tareas.Abrir();
    bool hay = false;
    for (t.First(); !t.Eof(); t.Next()) {
      // Each task is judged separately by kilometres, hours and date, and an empty status means no
      // notice of that kind. A task due by both kilometres and date yields two QManttoPdte rows
      // but one QMantto row.
      const QString estados[] = {
          EstadoKm(km, Entero(t.FieldByName("KMPROXMANTTO")), config.KmAntelacion),
          EstadoHoras(horas, Numero(t.FieldByName("HORASPROXMANTTO")), config.Horas_Antelacion),
          EstadoFecha(hoy, Fecha(t.FieldByName("FECHAPROXMANTTO")), config.DiasAntelacion)};
      for (const QString& estado : estados) {
        if (estado.isEmpty()) continue;
        pendientes->Append();
        pendientes.Campo("MATRICULA").SetAsInteger(vehiculo);
        pendientes.Campo("S_MATRICULA").Assign(a.FieldByName("MATRICULA"));
        pendientes.Campo("TAREA").SetAsInteger(Entero(t.FieldByName("COD_TAREA")));
        pendientes.Campo("S_TAREA").Assign(t.FieldByName("TAREA"));
        pendientes.Campo("ESTADO").SetAsString(Ansi(estado));
        pendientes.Campo("fPrueba").SetAsBoolean(ValorDatosPrueba());
        pendientes->Post();

        // The vehicle's first notice may append the QMantto row; later ones find it and edit it.
        // The order number is filled only on a new row or over a null, so if the first task brings
        // A1 and the second B7, A1 stays.
        const bool existe = vehiculos_aviso->Locate("COD_MATRI", vehiculo);
        const std::string pedido = NumPedidoVehiculo(ctx, vehiculo, Entero(t.FieldByName("COD_MANTTO")));
        if (existe) {
          vehiculos_aviso->Edit();
          if (vehiculos_aviso.Campo("NUM_PEDIDO").IsNull()) vehiculos_aviso.Campo("NUM_PEDIDO").SetAsString(pedido);
        } else {
          vehiculos_aviso->Append();
          vehiculos_aviso.Campo("NUM_PEDIDO").SetAsString(pedido);
        }
        vehiculos_aviso.Campo("COD_MATRI").SetAsInteger(vehiculo);
        vehiculos_aviso.Campo("S_MATRICULA").Assign(a.FieldByName("MATRICULA"));
        // These fields are copied by name, so each must exist in both Matriculas and QMantto. The
        // vehicle type text is copied apart because its name differs between them.
        for (const char* campo : {"S_MARCA", "S_MODELO", "S_EMPRESA", "COD_UNIDAD", "EMPRESA", "ESTADO_VEHI", "MARCA",
                                  "MODELO", "TIPO_VEHI"}) {
          vehiculos_aviso.Campo(campo).Assign(a.FieldByName(campo));
        }
        vehiculos_aviso.Campo("S_TIPO_VEHI").Assign(a.FieldByName("S_TIPOVEHI"));
        vehiculos_aviso.Campo("fPrueba").SetAsBoolean(ValorDatosPrueba());
        vehiculos_aviso->Post();
        hay = true;
      }
    }
    // With no notice left, the QMantto row of an earlier run has to go too, or the vehicle would
    // still be listed as pending.
    if (!hay) {
      TConsulta sin_avisos(ctx, TBase::Principal, {"Delete from QMantto", "Where Cod_Matri = :v"});
      sin_avisos.Param("v").SetAsInteger(vehiculo);
      sin_avisos.Ejecutar();
    }
    uow.Confirmar();
  }
  return {"QManttoPdte", "QMantto"};
}

// The results are signed: due at 150000 km, a vehicle at 149200 has 800 left and one at 150300
// gives -300. A due value of 0 or less, or an invalid date, leaves its field empty, which differs
// from 0, due right now.
TFaltaProxMantto CalcularFaltaProxMantto(int km_prox, double horas_prox, const QDate& fecha_prox, int km_vehiculo,
                                         double horas_vehiculo, const QDate& hoy) {
  TFaltaProxMantto falta;
  if (km_prox > 0) falta.km = km_prox - km_vehiculo;
  if (horas_prox > 0) falta.horas = horas_prox - horas_vehiculo;
  if (fecha_prox.isValid()) falta.dias = static_cast<int>(hoy.daysTo(fecha_prox));
  return falta;
}

}  // namespace calc
