/*
 * Adds, edits and deletes the maintenance intervals of a task for one vehicle or a wider set, and
 * keeps the next-maintenance rows and notices in step. Mostrar loads the row and remembers its
 * values, the dialog changes the public fields, and Aceptar runs AnadirOEditar or
 * BorrarIntervalos. Both walk the vehicles that VehiculosAlcance finds, writing IntervalosMantto,
 * then ProxMantto, then the notices, in one unit of work per vehicle. Mostrar must come first,
 * because change detection and deletion compare with the values it remembered.
 */
#include "app/maintenance/intervalos_mantto.h"

#include "app/calc/plazos_mantto.h"
#include "app/calc/prox_mantto_vehiculo.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace mantto {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

namespace {

// The notices of one vehicle, under the company and state of the vehicle
// list's filter.
void AvisosVehiculo(const calc::CalcContext& ctx, int vehiculo) {
  // Only these two criteria are carried over; the rest of the list's filter must not decide
  // whether this vehicle gets its notices.
  app::shell::TFiltroVehiculos filtro;
  filtro.Empresa = ctx.estado->FiltroVehiculos.Empresa;
  filtro.Estado = ctx.estado->FiltroVehiculos.Estado;
  calc::CalcularProxManttoVehiculo(ctx, vehiculo, true, filtro);
}

void Borrar(const calc::CalcContext& ctx, const std::string& tabla, const std::string& campo_tarea, int vehiculo,
            int tarea) {
  TConsulta q(ctx, TBase::Principal, {"Delete from " + tabla, "Where Matricula = :v and " + campo_tarea + " = :t"});
  q.Param("v").SetAsInteger(vehiculo);
  q.Param("t").SetAsInteger(tarea);
  q.Ejecutar();
}

// The vehicle's interval row of a task: its CODIGO, 0 when none.
int FilaIntervalo(const calc::CalcContext& ctx, int vehiculo, int tarea) {
  // If a vehicle has several rows for the task, the order makes the lowest code the one used.
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo Into Memory DbIntervalo from IntervalosMantto", "Where Matricula = :v and Tarea = :t",
               "Order By Codigo"});
  q.Param("v").SetAsInteger(vehiculo);
  q.Param("t").SetAsInteger(tarea);
  q.Abrir();
  return q.q().IsEmpty() ? 0 : Entero(q.Campo("CODIGO"));
}

}  // namespace

// `control` says which counters apply: 0 kilometres, 1 hours, 2 both. A Toca flag means the field
// is to be written, and a flag without a value means it is to be cleared. With control 0, a base
// of 45000 and a period of 10000, Km is 55000 and the hours stay untouched. The date does not
// depend on `control`, only on a valid base date.
TProxCalculado CalcularProxMantto(const TPeriodos& p, int control, int km_base, double horas_base,
                                  const QDate& fecha_base) {
  TProxCalculado r;
  if (control == 0 || control == 2) {
    r.TocaKm = true;
    if (p.Km > 0) r.Km = km_base + p.Km;
  }
  if (control == 1 || control == 2) {
    r.TocaHoras = true;
    if (p.Horas > 0) r.Horas = horas_base + p.Horas;
  }
  if (fecha_base.isValid()) r.Fecha = calc::FechaProxVehiculo(fecha_base, p.Meses, p.Dias);
  return r;
}

// Returns the code of the ProxMantto row, or 0 with nothing written when the vehicle does not
// exist. `anadir` restarts the base even if the row is already there.
int GrabarProxMantto(const calc::CalcContext& ctx, int vehiculo, int tarea, const QString& s_tarea,
                     const TPeriodos& p, bool anadir) {
  TConsulta v(ctx, TBase::Principal, {"Select * Into Memory DbVehi from Matriculas", "Where Codigo = :c"});
  v.Param("c").SetAsInteger(vehiculo);
  v.Abrir();
  if (v.q().IsEmpty()) return 0;
  const int control = Entero(v.Campo("CONTROL_MANTTO"));
  TTabla prox(ctx, TBase::Principal, "ProxMantto");
  const bool existe = prox->Locate("MATRICULA;COD_TAREA", {vehiculo, tarea});
  if (existe) {
    prox->Edit();
  } else {
    prox->Append();
  }
  // An edited interval keeps its base, so only the due point moves: base 40000 with the period
  // raised from 10000 to 15000 is due at 55000, whatever the vehicle's counter says now.
  if (!existe || anadir) {
    // A new base: today and the counters the vehicle is controlled by.
    prox.Campo("MATRICULA").SetAsInteger(vehiculo);
    prox.Campo("COD_TAREA").SetAsInteger(tarea);
    prox.Campo("FECHA").SetAsFloat(calc::DiaMotor(ctx.Hoy()));
    // Cleared first, so a counter that does not apply or stands at 0 leaves no base from an
    // earlier row.
    prox.Campo("KILOMETROS").Clear();
    prox.Campo("HORAS").Clear();
    prox.Campo("COD_MANTTO").Clear();
    const int km = Entero(v.Campo("KILOMETROS"));
    const double horas = Numero(v.Campo("TOTAL_HORAS"));
    if ((control == 0 || control == 2) && km > 0) prox.Campo("KILOMETROS").SetAsInteger(km);
    if ((control == 1 || control == 2) && horas > 0) prox.Campo("HORAS").SetAsFloat(horas);
  }
  prox.Campo("TAREA").SetAsString(calc::Ansi(s_tarea));
  prox.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  const TProxCalculado r = CalcularProxMantto(p, control, Entero(prox.Campo("KILOMETROS")),
                                              Numero(prox.Campo("HORAS")), calc::Fecha(prox.Campo("FECHA")));
  // Three outcomes: a counter the vehicle is not controlled by keeps its field, one with a period
  // is set, and one without a period is cleared so that no old due point remains.
  if (r.TocaKm) {
    if (r.Km) {
      prox.Campo("KMPROXMANTTO").SetAsInteger(*r.Km);
    } else {
      prox.Campo("KMPROXMANTTO").Clear();
    }
  }
  if (r.TocaHoras) {
    if (r.Horas) {
      prox.Campo("HORASPROXMANTTO").SetAsFloat(*r.Horas);
    } else {
      prox.Campo("HORASPROXMANTTO").Clear();
    }
  }
  if (r.Fecha) {
    prox.Campo("FECHAPROXMANTTO").SetAsFloat(calc::DiaMotor(*r.Fecha));
  } else {
    prox.Campo("FECHAPROXMANTTO").Clear();
  }
  prox->Post();
  return Entero(prox.Campo("CODIGO"));
}

// ---- The dialog ----------------------------------------------------------------------

TIntervaloMantto::TIntervaloMantto(const calc::CalcContext& ctx, int modo, int vehiculo, int fila)
    : ctx_(ctx), modo_(modo), vehiculo_(vehiculo), fila_(fila) {}

void TIntervaloMantto::Mostrar() {
  Periodos = {};
  Notas.clear();
  guardado_ = false;
  fila_elegida_ = 0;
  if (modo_ == 1) {
    titulo_ = QStringLiteral("Añadir Intervalos de Mantenimiento");
    return;
  }
  titulo_ = modo_ == 2 ? QStringLiteral("Editar Intervalos de Mantenimiento")
                       : QStringLiteral("Eliminar Intervalos de Mantenimiento");
  try {
    TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbIntervalo from IntervalosMantto", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(fila_);
    q.Abrir();
    // Thrown to reach the handler below, so a missing row is registered in the same way as a
    // failed read and does not leave Mostrar.
    if (q.q().IsEmpty()) throw std::runtime_error("Interval row not found");
    Tarea = Entero(q.Campo("TAREA"));
    // The name stored in the interval is only a fallback; the task's current name replaces it when
    // the task still exists.
    STarea = calc::Texto(q.Campo("S_TAREA")).left(40);
    TConsulta t(ctx_, TBase::Principal, {"Select Tarea Into Memory DbTarea from TareasMantto", "Where Codigo = :c"});
    t.Param("c").SetAsInteger(Tarea);
    t.Abrir();
    if (!t.q().IsEmpty()) STarea = calc::Texto(t.Campo("TAREA")).left(40);
    Periodos = {Entero(q.Campo("INTERVALOKM")), Entero(q.Campo("INTERVALOHORAS")), Entero(q.Campo("INTERVALOMESES")),
                Entero(q.Campo("INTERVALODIAS"))};
    Notas = calc::Texto(q.Campo("OBSERVACIONES"));
    Alcance = Entero(q.Campo("APLICADO"));
    // Kept apart from the editable fields: AceptarHabilitado looks for changes against these
    // copies, and BorrarIntervalos compares other vehicles' periods with them.
    tarea_cargada_ = Tarea;
    periodos_cargados_ = Periodos;
    notas_cargadas_ = Notas;
    alcance_cargado_ = Alcance;
  } catch (...) {
    common::tExcepcion::Registrar(std::current_exception(), modo_ == 2
                                                                ? QStringLiteral("Error al intentar EDITAR registro.")
                                                                : QStringLiteral("Error al intentar ELIMINAR registro."));
  }
}

// An unknown code leaves the previous choice as it was.
void TIntervaloMantto::ElegirTarea(int tarea) {
  TConsulta t(ctx_, TBase::Principal, {"Select Tarea Into Memory DbTarea from TareasMantto", "Where Codigo = :c"});
  t.Param("c").SetAsInteger(tarea);
  t.Abrir();
  if (t.q().IsEmpty()) return;
  Tarea = tarea;
  STarea = calc::Texto(t.Campo("TAREA")).left(40);
}

// Adding needs a task, at least one period above 0 and a scope from 0 to 3. Editing needs only
// some difference from the loaded row, so setting 10000 km back to 0 counts as a change. Deleting
// needs nothing.
bool TIntervaloMantto::AceptarHabilitado() const {
  const bool periodo = Periodos.Km > 0 || Periodos.Horas > 0 || Periodos.Meses > 0 || Periodos.Dias > 0;
  switch (modo_) {
    case 1: return Tarea > 0 && periodo && Alcance >= 0 && Alcance <= 3;
    case 2:
      return Tarea != tarea_cargada_ || Periodos.Km != periodos_cargados_.Km ||
             Periodos.Horas != periodos_cargados_.Horas || Periodos.Meses != periodos_cargados_.Meses ||
             Periodos.Dias != periodos_cargados_.Dias || Notas != notas_cargadas_ || Alcance != alcance_cargado_;
    default: return true;
  }
}

// Scope 0 is the vehicle itself, 1 those of its make and model, 2 those of its type, and 3 sets no
// condition and takes them all. The list is read whole before the callers start writing, and is
// empty if the dialog's vehicle is gone.
std::vector<TIntervaloMantto::TVehiculoAlcance> TIntervaloMantto::VehiculosAlcance() const {
  TConsulta sel(ctx_, TBase::Principal, {"Select * Into Memory DbSel from Matriculas", "Where Codigo = :c"});
  sel.Param("c").SetAsInteger(vehiculo_);
  sel.Abrir();
  if (sel.q().IsEmpty()) return {};
  std::string condicion;
  // Make 4 and model 9 build " Where Marca = 4 and Modelo = 9".
  auto anadir = [&](const std::string& campo, int valor) {
    if (valor <= 0) return;
    condicion += (condicion.empty() ? " Where " : " and ") + campo + " = " + std::to_string(valor);
  };
  switch (Alcance) {
    case 0: anadir("Codigo", vehiculo_); break;
    case 1:
      anadir("Marca", Entero(sel.Campo("MARCA")));
      anadir("Modelo", Entero(sel.Campo("MODELO")));
      break;
    case 2: anadir("Tipo_Vehi", Entero(sel.Campo("TIPO_VEHI"))); break;
    default: break;
  }
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbMatriculas from Matriculas" + condicion, "Order By Codigo"});
  std::vector<TVehiculoAlcance> vehiculos;
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    vehiculos.push_back({Entero(q.Campo("CODIGO")), Entero(q.Campo("MARCA")), Entero(q.Campo("MODELO")),
                         Entero(q.Campo("TIPO_VEHI")), Entero(q.Campo("CONTROL_MANTTO")),
                         calc::Texto(q.Campo("MATRICULA")), calc::Texto(q.Campo("S_MARCA")),
                         calc::Texto(q.Campo("S_MODELO")), calc::Texto(q.Campo("S_TIPOVEHI"))});
  }
  return vehiculos;
}

int TIntervaloMantto::GrabarIntervalo(const TVehiculoAlcance& v, int fila) {
  TTabla t(ctx_, TBase::Principal, "IntervalosMantto");
  if (fila > 0 && t->Locate("CODIGO", fila)) {
    t->Edit();
  } else {
    t->Append();
  }
  // A missing period is stored as null, not 0; BorrarIntervalos relies on this when it passes over
  // null fields.
  auto periodo = [&](const char* campo, int valor) {
    if (valor >= 1) {
      t.Campo(campo).SetAsInteger(valor);
    } else {
      t.Campo(campo).Clear();
    }
  };
  t.Campo("MATRICULA").SetAsInteger(v.codigo);
  t.Campo("MARCA").SetAsInteger(v.marca);
  t.Campo("MODELO").SetAsInteger(v.modelo);
  t.Campo("TIPO_VEHI").SetAsInteger(v.tipo);
  t.Campo("S_MATRICULA").SetAsString(calc::Ansi(v.matricula));
  t.Campo("S_MARCA").SetAsString(calc::Ansi(v.s_marca));
  t.Campo("S_MODELO").SetAsString(calc::Ansi(v.s_modelo));
  t.Campo("S_TIPOVEHI").SetAsString(calc::Ansi(v.s_tipo));
  t.Campo("TAREA").SetAsInteger(Tarea);
  t.Campo("S_TAREA").SetAsString(calc::Ansi(STarea));
  t.Campo("APLICADO").SetAsInteger(Alcance);
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  // Only the counters the vehicle is controlled by are written, so one scope can cover vehicles of
  // different control; months and days apply to all.
  if (v.control == 0 || v.control == 2) periodo("INTERVALOKM", Periodos.Km);
  if (v.control == 1 || v.control == 2) periodo("INTERVALOHORAS", Periodos.Horas);
  periodo("INTERVALOMESES", Periodos.Meses);
  periodo("INTERVALODIAS", Periodos.Dias);
  if (Notas.isEmpty()) {
    t.Campo("OBSERVACIONES").Clear();
  } else {
    t.Campo("OBSERVACIONES").SetAsString(calc::Ansi(Notas));
  }
  t->Post();
  return Entero(t.Campo("CODIGO"));
}

void TIntervaloMantto::AnadirOEditar() {
  TFaseProgreso fase(Progreso, TTituloProgreso::Actualizando);
  for (const TVehiculoAlcance& v : VehiculosAlcance()) {
    fase.Avanzar();
    // One unit per vehicle keeps its interval, due row and notices together. The skips below leave
    // it unconfirmed, but nothing has been written by then.
    calc::TUnidadTrabajo uow(ctx_);
    const int fila = FilaIntervalo(ctx_, v.codigo, Tarea);
    const bool nueva = fila == 0;
    // Adding does not overwrite an interval the vehicle already has for the task.
    if (modo_ == 1 && !nueva) continue;
    // Editing creates missing rows only for the type scope; with the others it just updates those
    // that exist.
    if (modo_ == 2 && nueva && Alcance != 2) continue;
    fila_elegida_ = GrabarIntervalo(v, fila);
    // `nueva` restarts the base for a new interval and keeps it for an edited one.
    GrabarProxMantto(ctx_, v.codigo, Tarea, STarea, Periodos, nueva);
    AvisosVehiculo(ctx_, v.codigo);
    uow.Confirmar();
  }
  escritas_.insert({"IntervalosMantto", "ProxMantto", "QMantto", "QManttoPdte"});
}

void TIntervaloMantto::BorrarIntervalos() {
  TFaseProgreso fase(Progreso, TTituloProgreso::Actualizando);
  for (const TVehiculoAlcance& v : VehiculosAlcance()) {
    fase.Avanzar();
    calc::TUnidadTrabajo uow(ctx_);
    const int fila = FilaIntervalo(ctx_, v.codigo, Tarea);
    bool borrar = true;
    if (fila > 0 && (Alcance == 1 || Alcance == 2)) {
      // Only a row that carries no other period than the deleted one.
      TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbFila from IntervalosMantto", "Where Codigo = :c"});
      q.Param("c").SetAsInteger(fila);
      q.Abrir();
      const std::pair<const char*, int> periodos[] = {{"INTERVALOKM", periodos_cargados_.Km},
                                                      {"INTERVALOMESES", periodos_cargados_.Meses},
                                                      {"INTERVALODIAS", periodos_cargados_.Dias},
                                                      {"INTERVALOHORAS", periodos_cargados_.Horas}};
      // A null period passes and a different one keeps the row. If 10000 km and 12 months were
      // loaded, a row with 10000 km and null months is deleted, while one with 15000 km stays,
      // along with its due row and notices.
      for (const auto& [campo, valor] : periodos) {
        if (!q.Campo(campo).IsNull() && Entero(q.Campo(campo)) != valor) {
          borrar = false;
          break;
        }
      }
    }
    if (!borrar) continue;
    // Without an interval row, the due row and pending notices of the task are still removed
    // below.
    if (fila > 0) {
      TConsulta q(ctx_, TBase::Principal, {"Delete from IntervalosMantto", "Where Matricula = :v and Tarea = :t"});
      q.Param("v").SetAsInteger(v.codigo);
      q.Param("t").SetAsInteger(Tarea);
      q.Ejecutar();
    }
    Borrar(ctx_, "ProxMantto", "Cod_Tarea", v.codigo, Tarea);
    Borrar(ctx_, "QManttoPdte", "Tarea", v.codigo, Tarea);
    AvisosVehiculo(ctx_, v.codigo);
    uow.Confirmar();
  }
  escritas_.insert({"IntervalosMantto", "ProxMantto", "QMantto", "QManttoPdte"});
}

// Returns false on a refused deletion or an error, which is reported here; guardado_ is set only
// after the whole run succeeds.
bool TIntervaloMantto::Aceptar() {
  if (modo_ == 3 &&
      !common::MostrarPregunta(QStringLiteral("Eliminar Registro"), QStringLiteral("¿Desea ELIMINAR el registro actual?"),
                               true, common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return false;
  }
  try {
    if (modo_ == 3) {
      BorrarIntervalos();
    } else {
      AnadirOEditar();
    }
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(),
                                 modo_ == 1   ? QStringLiteral("Error al AÑADIR registro.")
                                 : modo_ == 2 ? QStringLiteral("Error al EDITAR registro.")
                                              : QStringLiteral("Error al ELIMINAR registro."));
    return false;
  }
  guardado_ = true;
  return true;
}

// Saves and readies the dialog for another interval, in adding mode only. Alcance is kept, so the
// next task goes to the same scope.
bool TIntervaloMantto::Continuar() {
  if (modo_ != 1 || !Aceptar()) return false;
  Tarea = 0;
  STarea.clear();
  Periodos = {};
  Notas.clear();
  return true;
}

bool TIntervaloMantto::Escape() {
  return common::MostrarPregunta(QStringLiteral("Cerrar diálogo"),
                                 QStringLiteral("¿Desea cerrar el diálogo sin guardar los cambios?"), true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion);
}

}  // namespace mantto
