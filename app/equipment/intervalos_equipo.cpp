/*
 * Adds, changes and deletes the maintenance intervals of a machine or of a group of machines, and
 * keeps their next-due rows in step. The three operations go through Pasar, which takes the
 * machines from Alcance, writes them one by one and then recalculates those it wrote, in one unit
 * of work. TIntervalosEnEdicion puts an undoable session on top: Guardar copies the rows before
 * they are first written, Cancelar puts the copies back, and Aceptar only clears the Accion marks.
 * The database is thus written during the session, not at its end.
 */
#include "app/equipment/intervalos_equipo.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <variant>
#include <stdexcept>

#include "app/calc/calc_datos.h"
#include "app/calc/plazos_mantto.h"
#include "app/calc/prox_mantto_equipo.h"
#include "engine/sql/datasets/engine_table.h"

namespace equipos {

namespace {

using calc::TBase;
using calc::TConsulta;

enum class TPase { Anadir, Modificar, Borrar };

// What Pasar needs of a machine: the brand, model and type copied onto its interval rows, and the
// hours worked from which the next due hours are counted.
struct TMaquina {
  int codigo = 0;
  int marca = 0, modelo = 0, tipo = 0;
  std::string s_marca, s_modelo, s_tipo;
  double horas = 0;
};

TMaquina Leer(engine::TDataSet& q) {
  TMaquina m;
  m.codigo = calc::Entero(q.FieldByName("CODIGO"));
  m.marca = calc::Entero(q.FieldByName("MARCA_EQUI"));
  m.modelo = calc::Entero(q.FieldByName("MODELO_EQUI"));
  m.tipo = calc::Entero(q.FieldByName("TIPO_EQUI"));
  m.s_marca = q.FieldByName("S_MARCA_EQUI").AsString();
  m.s_modelo = q.FieldByName("S_MODELO_EQUI").AsString();
  m.s_tipo = q.FieldByName("S_TIPO_EQUI").AsString();
  m.horas = calc::Numero(q.FieldByName("HORAS_TRABAJO"));
  return m;
}

// The machines of the scope, from the machine the edit is made on.
std::vector<TMaquina> Alcance(const calc::CalcContext& ctx, int equipo, int alcance) {
  TConsulta actual(ctx, TBase::Principal, {"Select * Into Memory DbEqui from Equipos1", "Where Codigo = :Codigo"});
  actual.Param("Codigo").SetAsInteger(equipo);
  engine::TEngineQuery& a = actual.Abrir();
  if (a.IsEmpty()) throw std::runtime_error("El equipo no existe");
  const TMaquina base = Leer(a);
  std::string condicion;
  // The codes follow the order of the texts in AlcancesIntervalo. Scope 1 adds no condition and
  // takes the whole table; a code outside 0 to 3 throws before anything is written.
  switch (alcance) {
    case 0: condicion = " Where Codigo = " + std::to_string(base.codigo); break;
    case 1: break;
    case 2:
      condicion = " Where Marca_Equi = " + std::to_string(base.marca) + " and Modelo_Equi = " +
                  std::to_string(base.modelo);
      break;
    case 3: condicion = " Where Tipo_Equi = " + std::to_string(base.tipo); break;
    default: throw std::invalid_argument("Alcance del intervalo sin elegir");
  }
  std::vector<TMaquina> maquinas;
  TConsulta q(ctx, TBase::Principal, {"Select * Into Memory DbEquipos from Equipos1" + condicion});
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) maquinas.push_back(Leer(r));
  return maquinas;
}

// Anything below 1 is stored as null, meaning that the interval doesn't use this measure; Coincide
// relies on that when deleting.
void Valor(engine::TDataSet& f, const char* campo, int v) {
  if (v >= 1) {
    f.FieldByName(campo).SetAsInteger(v);
  } else {
    f.FieldByName(campo).Clear();
  }
}

// Fills the current record only: the caller must have called Append or Edit before and has to Post
// after. The optional values are cleared when absent, so that an edited row doesn't keep its old
// ones.
void EscribirIntervalo(engine::TDataSet& f, const TMaquina& m, const TIntervaloEqui& i) {
  f.FieldByName("COD_EQUI").SetAsInteger(m.codigo);
  f.FieldByName("MARCA").SetAsInteger(m.marca);
  f.FieldByName("MODELO").SetAsInteger(m.modelo);
  f.FieldByName("TIPO_EQUI").SetAsInteger(m.tipo);
  f.FieldByName("S_MARCA").SetAsString(m.s_marca);
  f.FieldByName("S_MODELO").SetAsString(m.s_modelo);
  f.FieldByName("S_TIPO_EQUI").SetAsString(m.s_tipo);
  f.FieldByName("TAREA").SetAsInteger(i.Tarea);
  f.FieldByName("S_TAREA").SetAsString(calc::Ansi(i.STarea.left(40)));
  f.FieldByName("APLICADO").SetAsInteger(i.Alcance);
  Valor(f, "INTERVALOMESES", i.Meses);
  Valor(f, "INTERVALODIAS", i.Dias);
  if (i.Horas >= 1) {
    f.FieldByName("INTERVALOHORAS").SetAsFloat(i.Horas);
  } else {
    f.FieldByName("INTERVALOHORAS").Clear();
  }
  if (i.Notas.isEmpty()) {
    f.FieldByName("NOTAS").Clear();
  } else {
    f.FieldByName("NOTAS").SetAsString(calc::Ansi(i.Notas));
  }
  f.FieldByName("ACCION").SetAsString(i.Accion);
  f.FieldByName("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
}

// The machine's one next-due row of the task, counted from today.
void SembrarProxMantto(const calc::CalcContext& ctx, const TMaquina& m, const TIntervaloEqui& i) {
  calc::TTabla prox(ctx, TBase::Principal, "ProxManttoEqui");
  // With a filter on, Locate could miss the existing row and a second one would be appended for
  // the same machine and task.
  prox->SetFiltered(false);
  if (prox->Locate("COD_EQUIPO;TAREA", {engine::TValue(m.codigo), engine::TValue(i.Tarea)})) {
    prox->Edit();
  } else {
    prox->Append();
  }
  engine::TDataSet& f = prox.t();
  f.FieldByName("COD_EQUIPO").SetAsInteger(m.codigo);
  f.FieldByName("TAREA").SetAsInteger(i.Tarea);
  f.FieldByName("S_TAREA").SetAsString(calc::Ansi(i.STarea.left(40)));
  const QDate hoy = ctx.Hoy();
  f.FieldByName("FECHA").SetAsFloat(calc::DiaMotor(hoy));
  // A machine without hours leaves HORAS as the row had it, which is why the base is read back
  // from the field. At 1200 hours an interval of 250 falls due at 1450; at 0 hours, with 900
  // already in the row, it falls due at 1150.
  if (m.horas > 0) f.FieldByName("HORAS").SetAsFloat(m.horas);
  const double base = calc::Numero(f.FieldByName("HORAS"));
  // The date is cleared when there is none to set, as an edited row may still hold the one from
  // its earlier interval.
  if (const std::optional<QDate> fecha = calc::FechaProxEquipo(hoy, i.Meses, i.Dias)) {
    f.FieldByName("FECHAPROXMANTTO").SetAsFloat(calc::DiaMotor(*fecha));
  } else {
    f.FieldByName("FECHAPROXMANTTO").Clear();
  }
  if (i.Horas >= 1) {
    f.FieldByName("HORASPROXMANTTO").SetAsFloat(base + i.Horas);
  } else {
    f.FieldByName("HORASPROXMANTTO").Clear();
  }
  f.FieldByName("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  prox->Post();
}

// A null field matches any value; otherwise the stored number is rounded first, so 249.6 matches
// 250.
bool Coincide(const engine::TField& campo, int valor) {
  return campo.IsNull() || std::lround(calc::Numero(campo)) == valor;
}

// Removes the next-due and pending rows of the task together, so that neither outlives the
// interval they came from.
void BorrarDerivadas(const calc::CalcContext& ctx, int equipo, int tarea) {
  for (const char* tabla : {"ProxManttoEqui", "QMttoPdteEqui"}) {
    TConsulta q(ctx, TBase::Principal,
                {std::string("Delete from ") + tabla, "Where Cod_Equipo = :CodEqui and Tarea = :CodTarea"});
    q.Param("CodEqui").SetAsInteger(equipo);
    q.Param("CodTarea").SetAsInteger(tarea);
    q.Ejecutar();
  }
}

// Returns the codes of the machines written, without those skipped. Confirmar is reached only
// after the writes and recalculations have gone through; an exception on the way leaves before it.
std::vector<int> Pasar(const calc::CalcContext& ctx, int equipo, const TIntervaloEqui& i, TPase pase,
                       const TPasoIntervalo& paso) {
  // Deleting is let through because it writes no interval values; its scope is still checked by
  // Alcance.
  if (!IntervaloCompleto(i) && pase != TPase::Borrar) throw std::invalid_argument("Intervalo incompleto");
  calc::TUnidadTrabajo uow(ctx);
  std::vector<int> escritos;
  calc::TTabla intervalos(ctx, TBase::Principal, "IntervalosEqui");
  intervalos->SetFiltered(false);
  for (const TMaquina& m : Alcance(ctx, equipo, i.Alcance)) {
    // Locate also places the cursor on the row that Edit or Delete then acts on, so nothing may
    // move this table in between.
    const bool existe = intervalos->Locate("COD_EQUI;TAREA", {engine::TValue(m.codigo), engine::TValue(i.Tarea)});
    switch (pase) {
      case TPase::Anadir:
        // This continue goes on to the next machine of the loop, past the switch, so a skipped
        // machine is neither reported to paso nor recalculated. Adding thus never overwrites an
        // interval that is already there.
        if (existe) continue;
        intervalos->Append();
        EscribirIntervalo(intervalos.t(), m, i);
        intervalos->Post();
        SembrarProxMantto(ctx, m, i);
        break;
      case TPase::Modificar:
        if (!existe) continue;
        intervalos->Edit();
        EscribirIntervalo(intervalos.t(), m, i);
        intervalos->Post();
        SembrarProxMantto(ctx, m, i);
        break;
      case TPase::Borrar:
        // Only a row holding the interval given is deleted. Deleting a task's 6 months for a whole
        // type leaves alone the machine that has 12 months for it.
        if (!existe || !Coincide(intervalos.Campo("INTERVALOMESES"), i.Meses) ||
            !Coincide(intervalos.Campo("INTERVALODIAS"), i.Dias) ||
            !Coincide(intervalos.Campo("INTERVALOHORAS"), i.Horas)) {
          continue;
        }
        intervalos->Delete();
        BorrarDerivadas(ctx, m.codigo, i.Tarea);
        break;
    }
    escritos.push_back(m.codigo);
    // The callback is optional, and it runs before Confirmar: it tells of progress, not of work
    // already confirmed.
    if (paso) paso(m.codigo);
  }
  // A context without program state is accepted here and gets a default filter.
  const app::shell::TFiltroEquipos filtro = ctx.estado ? ctx.estado->FiltroEquipos : app::shell::TFiltroEquipos{};
  for (int e : escritos) calc::CalcularProxManttoEquipo(ctx, e, true, filtro);
  uow.Confirmar();
  return escritos;
}

// The rows of `tabla` of a machine's task, every field but the code.
struct TLectura {
  const char* tabla;
  const char* campo_equipo;
};
// The machine's column has a different name in the two tables, so table and column travel
// together.
constexpr TLectura kIntervalos{"IntervalosEqui", "Cod_Equi"};
constexpr TLectura kProx{"ProxManttoEqui", "Cod_Equipo"};

// The codes are collected before returning, so Cancelar can delete rows without walking a query
// over them at the same time.
std::vector<int> CodigosDe(const calc::CalcContext& ctx, const TLectura& l, int equipo, int tarea) {
  TConsulta q(ctx, TBase::Principal,
              {std::string("Select Codigo Into Memory DbCodigosIntervalo from ") + l.tabla,
               std::string("Where ") + l.campo_equipo + " = :e and Tarea = :t"});
  q.Param("e").SetAsInteger(equipo);
  q.Param("t").SetAsInteger(tarea);
  std::vector<int> codigos;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) codigos.push_back(calc::Entero(r.Fields(0)));
  return codigos;
}

}  // namespace

TIntervalosEnEdicion::TIntervalosEnEdicion(const calc::CalcContext& ctx, int equipo) : ctx_(ctx), equipo_(equipo) {}

// Keeps the rows as they were before the session first touched a machine and task. Pairs already
// copied are passed over; copying them again would replace the original values with the session's
// own.
void TIntervalosEnEdicion::Guardar(int alcance, int tarea) {
  std::set<int> nuevas;
  for (const TMaquina& m : Alcance(ctx_, equipo_, alcance))
    if (!guardados_.count({m.codigo, tarea})) nuevas.insert(m.codigo);
  if (nuevas.empty()) return;
  std::map<int, TGuardado> leidos;
  // Makes an entry even for a machine without rows. Its empty lists record that there was nothing
  // before, which is how Modificar recognises an added row and Cancelar knows to delete it.
  for (int e : nuevas) leidos[e];
  // One read of the task's rows per table, whatever the scope's size.
  const auto leer = [&](const TLectura& l, std::vector<TFilaGuardada> TGuardado::*destino) {
    TConsulta q(ctx_, TBase::Principal,
                {std::string("Select * Into Memory DbGuardaIntervalo from ") + l.tabla, "Where Tarea = :t"});
    q.Param("t").SetAsInteger(tarea);
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
      const auto it = leidos.find(calc::Entero(r.FieldByName(l.campo_equipo)));
      // The query selects by task alone, so rows of machines outside the scope, or copied earlier,
      // turn up here and are dropped.
      if (it == leidos.end()) continue;
      TFilaGuardada f;
      for (int c = 0; c < r.FieldCount(); ++c) {
        const engine::TField& campo = r.Fields(c);
        // Only stored fields are kept, since the copy is there to be written back.
        if (campo.FieldKind() != engine::TFieldKind::fkData) continue;
        // The code is set apart: Cancelar finds the row by it and doesn't write it back.
        if (QString::fromStdString(campo.FieldName()).compare(QLatin1String("CODIGO"), Qt::CaseInsensitive) == 0) {
          f.codigo = calc::Entero(campo);
          continue;
        }
        f.campos.emplace_back(campo.FieldName(), campo.Value());
      }
      (it->second.*destino).push_back(std::move(f));
    }
  };
  leer(kIntervalos, &TGuardado::intervalos);
  leer(kProx, &TGuardado::prox);
  // Entered only once both tables have been read, so a failed read leaves no half copy that later
  // calls would take as complete.
  for (auto& [e, g] : leidos) guardados_[{e, tarea}] = std::move(g);
}

// The copy has to be taken before the write, with the same scope and task. The parameter is passed
// by value so that the mark can be set on it.
std::vector<int> TIntervalosEnEdicion::Anadir(TIntervaloEqui i) {
  Guardar(i.Alcance, i.Tarea);
  i.Accion = "A";
  const std::vector<int> escritos = AnadirIntervalo(ctx_, equipo_, i);
  cambios_ = cambios_ || !escritos.empty();
  return escritos;
}

std::vector<int> TIntervalosEnEdicion::Modificar(TIntervaloEqui i) {
  Guardar(i.Alcance, i.Tarea);
  // A row this session added stays "A": Cancel removes it whatever it holds.
  i.Accion = "M";
  const std::vector<int> escritos = ModificarIntervalo(ctx_, equipo_, i);
  for (int e : escritos) {
    // Guardar has just made sure of this entry. No saved interval means the row was added in this
    // session: its mark went from A to M with the write above and is put back to A here.
    const TGuardado& g = guardados_[{e, i.Tarea}];
    if (!g.intervalos.empty()) continue;
    TConsulta a(ctx_, TBase::Principal, {"Update IntervalosEqui Set Accion = 'A'", "Where Cod_Equi = :e and Tarea = :t"});
    a.Param("e").SetAsInteger(e);
    a.Param("t").SetAsInteger(i.Tarea);
    a.Ejecutar();
  }
  cambios_ = cambios_ || !escritos.empty();
  return escritos;
}

// A deleted row can carry no mark, so the copy from Guardar is the only trace from which Cancelar
// can bring it back.
std::vector<int> TIntervalosEnEdicion::Borrar(const TIntervaloEqui& i) {
  Guardar(i.Alcance, i.Tarea);
  const std::vector<int> escritos = BorrarIntervalo(ctx_, equipo_, i);
  cambios_ = cambios_ || !escritos.empty();
  return escritos;
}

// The values are already in the tables; this goes through the copied pairs and clears their marks.
// For a pair whose row was deleted the update finds nothing.
void TIntervalosEnEdicion::Aceptar() {
  for (const auto& [clave, guardado] : guardados_) {
    TConsulta q(ctx_, TBase::Principal, {"Update IntervalosEqui Set Accion = NULL", "Where Cod_Equi = :e and Tarea = :t"});
    q.Param("e").SetAsInteger(clave.first);
    q.Param("t").SetAsInteger(clave.second);
    q.Ejecutar();
  }
}

void TIntervalosEnEdicion::Cancelar() {
  if (guardados_.empty()) return;
  calc::TUnidadTrabajo uow(ctx_);
  std::set<int> maquinas;
  calc::TTabla intervalos(ctx_, TBase::Principal, kIntervalos.tabla);
  calc::TTabla prox(ctx_, TBase::Principal, kProx.tabla);
  // The rows are looked up by code below, and a filter could hide the one sought.
  for (calc::TTabla* t : {&intervalos, &prox}) (*t)->SetFiltered(false);
  for (const auto& [clave, guardado] : guardados_) {
    const auto reponer = [&, equipo = clave.first, tarea = clave.second](
                             const TLectura& l, calc::TTabla& t, const std::vector<TFilaGuardada>& filas) {
      // The rows written since go; the kept ones get their values back
      // (appended again when deleted meanwhile).
      for (int codigo : CodigosDe(ctx_, l, equipo, tarea)) {
        const bool guardada = std::any_of(filas.begin(), filas.end(),
                                          [codigo](const TFilaGuardada& f) { return f.codigo == codigo; });
        // Say the saved row had code 12 and was deleted, and the task was added again as code 40.
        // Row 40 goes here, then 12 isn't found below and is appended with its saved values.
        if (!guardada && t->Locate("CODIGO", engine::TValue(codigo))) t->Delete();
      }
      for (const TFilaGuardada& f : filas) {
        if (t->Locate("CODIGO", engine::TValue(f.codigo))) {
          t->Edit();
        } else {
          t->Append();
        }
        for (const auto& [campo, valor] : f.campos) {
          // Saved nulls are written too, which empties fields filled since; a name the table
          // doesn't have is passed over.
          if (engine::TField* destino = t->FindField(campo)) destino->SetValue(valor);
        }
        t->Post();
      }
    };
    reponer(kIntervalos, intervalos, guardado.intervalos);
    reponer(kProx, prox, guardado.prox);
    // Being a set, it has a machine with several edited tasks recalculated once, after its rows
    // are all back.
    maquinas.insert(clave.first);
  }
  const app::shell::TFiltroEquipos filtro = ctx_.estado ? ctx_.estado->FiltroEquipos : app::shell::TFiltroEquipos{};
  for (int e : maquinas) calc::CalcularProxManttoEquipo(ctx_, e, true, filtro);
  uow.Confirmar();
  // The copies are dropped only after Confirmar, so they are still held if restoring throws.
  guardados_.clear();
  cambios_ = false;
}

// A text's position is its scope code in Alcance and IntervaloCompleto, so the order can't change
// without changing both.
const QStringList& AlcancesIntervalo() {
  static const QStringList alcances = {QStringLiteral("Equipo selccionado"), QStringLiteral("Todos los Equipos"),
                                       QStringLiteral("Equipos de la misma Marca y Modelo"),
                                       QStringLiteral("Equipos del mismo Tipo")};
  return alcances;
}

// One measure is enough: 0 months, 0 days and 250 hours is complete, while a task with the three
// at 0 is not.
bool IntervaloCompleto(const TIntervaloEqui& i) {
  return i.Tarea > 0 && (i.Meses > 0 || i.Dias > 0 || i.Horas > 0) && i.Alcance >= 0 && i.Alcance <= 3;
}

std::vector<int> AnadirIntervalo(const calc::CalcContext& ctx, int equipo, const TIntervaloEqui& i,
                                 const TPasoIntervalo& paso) {
  return Pasar(ctx, equipo, i, TPase::Anadir, paso);
}
std::vector<int> ModificarIntervalo(const calc::CalcContext& ctx, int equipo, const TIntervaloEqui& i,
                                    const TPasoIntervalo& paso) {
  return Pasar(ctx, equipo, i, TPase::Modificar, paso);
}
std::vector<int> BorrarIntervalo(const calc::CalcContext& ctx, int equipo, const TIntervaloEqui& i,
                                 const TPasoIntervalo& paso) {
  return Pasar(ctx, equipo, i, TPase::Borrar, paso);
}

// The key has the same type for the whole list, as it depends on the index name alone. Ties go by
// code: with 6 months on codes 9 and 4, 4 comes first. An unknown index gives 0 throughout, which
// leaves the order by code.
void OrdenarIntervalos(std::vector<TIntervaloFila>& filas, const QString& indice) {
  auto clave = [&indice](const TIntervaloFila& f) -> std::variant<int, QString> {
    if (indice.compare("Orden_Tarea", Qt::CaseInsensitive) == 0) return f.STarea.toUpper();
    if (indice.compare("Orden_Meses", Qt::CaseInsensitive) == 0) return f.Meses;
    if (indice.compare("Orden_Dias", Qt::CaseInsensitive) == 0) return f.Dias;
    if (indice.compare("Orden_Horas", Qt::CaseInsensitive) == 0) return f.Horas;
    return 0;
  };
  std::stable_sort(filas.begin(), filas.end(), [&](const TIntervaloFila& a, const TIntervaloFila& b) {
    const auto ka = clave(a), kb = clave(b);
    if (ka != kb) return ka < kb;
    return a.Codigo < b.Codigo;
  });
}

// One empty table of the three is enough for false.
bool CatalogosIntervaloLlenos(const calc::CalcContext& ctx) {
  for (const char* tabla : {"MarcasEqui", "ModelosEqui", "TareasManttoEqui"}) {
    calc::TTabla t(ctx, TBase::Principal, tabla);
    if (t->IsEmpty()) return false;
  }
  return true;
}

}  // namespace equipos
