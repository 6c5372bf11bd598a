/*
 * Keeps each machine's works as a chain of hour readings ordered by date and then code, where a
 * work normally starts at the reading the previous one ended on. Adding, editing or deleting a
 * work rewrites the readings after it and passes the last one to the machine's own hours. Each of
 * these changes runs in one unit of work, with TrasEncadenar called just before it is confirmed.
 * Moving works to the history is separate: it picks machines and works by filter and dates and
 * does not rebase what remains.
 */
#include "app/equipment/trabajos_equipo.h"

#include <stdexcept>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/contadores.h"
#include "app/calc/filtros_calc.h"
#include "app/calc/historico.h"
#include "app/calc/prox_mantto_equipo.h"
#include "app/kit/historico_en_uso.h"
#include "common/util_sistema.h"
#include "engine/sql/datasets/engine_table.h"

namespace equipos {

namespace {

using calc::TBase;
using calc::TConsulta;

// One work of the chain: its code and its readings before and after.
struct TEslabon {
  int codigo;
  double anterior, actual;
};

// The machine's works in chain order.
std::vector<TEslabon> Cadena(const calc::CalcContext& ctx, int equipo) {
  std::vector<TEslabon> c;
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, Horas_Anterior, Horas_Actual, Fecha_Ini Into Memory BdTabla from TrabajosEqui",
               "Where Cod_Equipo = :Equi", "Order By Fecha_Ini, Codigo"});
  q.Param("Equi").SetAsInteger(equipo);
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    c.push_back({calc::Entero(r.Fields(0)), calc::Numero(r.Fields(1)), calc::Numero(r.Fields(2))});
  }
  return c;
}

// The hours worked are stored as well as both readings, so the three are written together to stay
// consistent.
void EscribirLecturas(const calc::CalcContext& ctx, int trabajo, double anterior, double actual) {
  TConsulta u(ctx, TBase::Principal,
              {"Update TrabajosEqui Set Horas_Anterior = :Ant, Horas_Actual = :Act, Horas_Trabajo = :Tra",
               "Where Codigo = :Codigo"});
  u.Param("Ant").SetAsFloat(anterior);
  u.Param("Act").SetAsFloat(actual);
  u.Param("Tra").SetAsFloat(actual - anterior);
  u.Param("Codigo").SetAsInteger(trabajo);
  u.Ejecutar();
}

// Rebases every work from position `desde` on the one before it, but the
// work `fijo` (an edited work keeps what was typed).
double Rebasar(const calc::CalcContext& ctx, std::vector<TEslabon>& c, std::size_t desde, int fijo = 0) {
  // Position 0 has no work before it and is never rebased. If 0-100, 100-130, 130-150 has its
  // first work changed to 0-110, the others become 110-140 and 140-160: the hours worked stay and
  // only the readings shift.
  for (std::size_t i = std::max<std::size_t>(desde, 1); i < c.size(); ++i) {
    // The fixed work is skipped, but the one after it still starts from its final reading.
    if (c[i].codigo == fijo) continue;
    // Must be taken before anterior is overwritten, or the hours worked would be lost.
    const double trabajadas = c[i].actual - c[i].anterior;
    c[i].anterior = c[i - 1].actual;
    c[i].actual = c[i].anterior + trabajadas;
    EscribirLecturas(ctx, c[i].codigo, c[i].anterior, c[i].actual);
  }
  return c.empty() ? 0.0 : c.back().actual;
}

const calc::TConjuntoHistorico& ConjuntoTrabajos() {
  static const calc::TConjuntoHistorico conjunto = {
      .nombre = "TrabajosEqui",
      .tabla = "TrabajosEqui",
      .histo = "HistoTrabajosEqui",
      .clave_histo = "",
      .hijos = {},
      .maestro = calc::TMaestroHistorico::Equipo,
      .campo_maestro = "COD_EQUIPO",
      .referencias = {},
  };
  return conjunto;
}

}  // namespace

// Gives the final reading of the last work dated on or before fecha. Works of that same day count,
// and among them the highest code wins. Without such a work the result is 0.
double HorasAnterioresEquipo(const calc::CalcContext& ctx, int equipo, const QDate& fecha) {
  TConsulta q(ctx, TBase::Principal,
              {"Select Horas_Actual, Fecha_Ini, Codigo Into Memory BdTablaHoras from TrabajosEqui",
               "Where Cod_Equipo = :Equi and Fecha_Ini <= '" + common::FechaSql(fecha).toStdString() + "'",
               "Order By Fecha_Ini, Codigo"});
  q.Param("Equi").SetAsInteger(equipo);
  engine::TEngineQuery& r = q.Abrir();
  if (r.IsEmpty()) return 0;
  r.Last();
  return calc::Numero(r.Fields(0));
}

TEditorTrabajo::TEditorTrabajo(const calc::CalcContext& ctx, int equipo) : ctx_(ctx), equipo_(equipo) {
  CambiarFecha(ctx_.Hoy());
}

void TEditorTrabajo::CambiarFecha(const QDate& fecha) {
  d_.Fecha = fecha;
  // Changing the date of an existing work keeps its stored reading; only a new work looks up its
  // starting hours again.
  if (trabajo_ != 0) return;
  d_.Anterior = HorasAnterioresEquipo(ctx_, equipo_, d_.Fecha);
  // With no earlier reading, the hours kept on the machine itself serve as the start, provided
  // they are above 0.
  if (d_.Anterior <= 0) {
    TConsulta q(ctx_, TBase::Principal, {"Select Horas_Trabajo From Equipos1", "Where Codigo = :Equi"});
    q.Param("Equi").SetAsInteger(equipo_);
    engine::TEngineQuery& r = q.Abrir();
    if (!r.IsEmpty() && calc::Numero(r.Fields(0)) > 0) d_.Anterior = calc::Numero(r.Fields(0));
  }
}

TEditorTrabajo::TEditorTrabajo(const calc::CalcContext& ctx, int equipo, int trabajo)
    : ctx_(ctx), equipo_(equipo), trabajo_(trabajo) {
  calc::TTabla t(ctx_, TBase::Principal, "TrabajosEqui");
  if (!t->Locate("CODIGO", engine::TValue(trabajo))) throw std::runtime_error("El trabajo no existe");
  d_.Fecha = calc::Fecha(t.Campo("FECHA_INI"));
  d_.Anterior = calc::Numero(t.Campo("HORAS_ANTERIOR"));
  d_.Actual = calc::Numero(t.Campo("HORAS_ACTUAL"));
  d_.Trabajo = calc::Texto(t.Campo("TRABAJO"));
  d_.Notas = calc::Texto(t.Campo("NOTAS"));
}

QString TEditorTrabajo::Titulo(bool eliminar) const {
  if (trabajo_ == 0) return QStringLiteral("Añadir Horas de Trabajo");
  TConsulta q(ctx_, TBase::Principal,
              {"Select Matri_Equi, Cod_Equipo Into Memory DbEquipoTrabajo From Equipos1", "Where Codigo = :Equi"});
  q.Param("Equi").SetAsInteger(equipo_);
  engine::TEngineQuery& r = q.Abrir();
  const QString matricula = r.IsEmpty() ? QString() : calc::Texto(r.Fields(0));
  const QString codigo = r.IsEmpty() ? QString() : calc::Texto(r.Fields(1));
  return (eliminar ? QStringLiteral("Eliminar Trabajo,  ") : QStringLiteral("Editar Trabajo,  ")) + matricula +
         QStringLiteral(" / ") + codigo;
}

// Only asks that both texts are not blank; it does not check that they are numbers or that the
// second reading is the larger.
bool TEditorTrabajo::PuedeAceptar(const QString& anterior, const QString& actual) {
  return !anterior.trimmed().isEmpty() && !actual.trimmed().isEmpty();
}

// Restores the chain after pivote was posted. A new work is itself rebased on its predecessor,
// keeping its hours worked; an edited one keeps its typed readings and only the others follow.
// anterior_previo is the work that preceded the edited one before the change, 0 if it was the
// first.
void TEditorTrabajo::Encadenar(int pivote, bool rebasar_pivote, int anterior_previo) {
  std::vector<TEslabon> c = Cadena(ctx_, equipo_);
  const auto posicion = [&c](int codigo) {
    std::size_t i = 0;
    while (i < c.size() && c[i].codigo != codigo) ++i;
    return i;
  };
  const std::size_t i = posicion(pivote);
  double ultima = 0;
  if (rebasar_pivote) {
    ultima = Rebasar(ctx_, c, i);
  } else {
    // An edited work that moved in the chain: the works from its former
    // place on follow too.
    const std::size_t antes = anterior_previo != 0 ? posicion(anterior_previo) + 1 : 0;
    // If B in A, B, C, D is redated after C, the chain reads A, C, B, D. A gives antes = 1 and B's
    // place gives i + 1 = 3, so rebasing starts at 1: C follows A, B is left alone and D follows
    // B. When a work moves towards the start, i + 1 is the smaller.
    ultima = Rebasar(ctx_, c, std::min(antes, i + 1), pivote);
  }
  // A last reading of 0 does not overwrite the hours the machine already has.
  if (ultima > 0) calc::ActualizarHorasEquipo(ctx_, equipo_, ultima);
}

int TEditorTrabajo::Aceptar() {
  const bool nuevo = trabajo_ == 0;
  calc::TUnidadTrabajo uow(ctx_);
  // The work before this one in the chain as it stands (an edit may move it).
  int anterior_previo = 0;
  // Has to be read before the post, because a new date can change the work's place and its former
  // neighbour could no longer be found.
  if (!nuevo) {
    for (const TEslabon& e : Cadena(ctx_, equipo_)) {
      if (e.codigo == trabajo_) break;
      anterior_previo = e.codigo;
    }
  }
  calc::TTabla equipo(ctx_, TBase::Principal, "Equipos1");
  // A missing machine or work throws before the unit is confirmed.
  if (!equipo->Locate("CODIGO", engine::TValue(equipo_))) throw std::runtime_error("El equipo no existe");
  calc::TTabla t(ctx_, TBase::Principal, "TrabajosEqui");
  if (nuevo) {
    t->Append();
  } else {
    if (!t->Locate("CODIGO", engine::TValue(trabajo_))) throw std::runtime_error("El trabajo no existe");
    t->Edit();
  }
  t.Campo("COD_EQUIPO").SetAsInteger(equipo_);
  t.Campo("S_EQUIPO").SetAsString(calc::Ansi(calc::Texto(equipo.Campo("S_TIPO_EQUI")).left(30)));
  // The names cross here: COD_EQUIPO in the work is the machine's numeric key, while its COD_EQUI
  // takes the text that Equipos1 calls COD_EQUIPO.
  t.Campo("COD_EQUI").SetAsString(equipo.Campo("COD_EQUIPO").AsString());
  t.Campo("MATRI_EQUI").SetAsString(equipo.Campo("MATRI_EQUI").AsString());
  t.Campo("S_MARCA_EQUI").SetAsString(equipo.Campo("S_MARCA_EQUI").AsString());
  t.Campo("S_MODELO_EQUI").SetAsString(equipo.Campo("S_MODELO_EQUI").AsString());
  if (d_.Fecha.isValid()) {
    t.Campo("FECHA_INI").SetAsFloat(calc::DiaMotor(d_.Fecha));
  } else {
    t.Campo("FECHA_INI").Clear();
  }
  t.Campo("HORAS_ANTERIOR").SetAsFloat(d_.Anterior);
  t.Campo("HORAS_ACTUAL").SetAsFloat(d_.Actual);
  t.Campo("HORAS_TRABAJO").SetAsFloat(d_.Trabajadas());
  t.Campo("TRABAJO").SetAsString(calc::Ansi(d_.Trabajo));
  t.Campo("NOTAS").SetAsString(calc::Ansi(d_.Notas));
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
  // Read after the post, when an appended row also has its code. Encadenar reads the chain from
  // the table again, so it too needs the row posted.
  const int codigo = calc::Entero(t.Campo("CODIGO"));
  Encadenar(codigo, nuevo, anterior_previo);
  // The machine's own plan: every machine, whatever the saved filter.
  calc::CalcularProxManttoEquipo(ctx_, equipo_, true, app::shell::TFiltroEquipos{});
  // Still inside the unit of work, so an exception thrown by the hook prevents the confirmation.
  if (TrasEncadenar) TrasEncadenar();
  uow.Confirmar();
  // Set only after confirming: a failed attempt at adding stays an addition, and a later accept
  // after success edits the same work.
  trabajo_ = codigo;
  return codigo;
}

void TEditorTrabajo::Eliminar() {
  calc::TUnidadTrabajo uow(ctx_);
  // The work before the gap is the pivot kept as it is.
  std::vector<TEslabon> c = Cadena(ctx_, equipo_);
  // Found before the delete, while the work still marks its place in the chain; 0 means it was the
  // first.
  int anterior = 0;
  for (const TEslabon& e : c) {
    if (e.codigo == trabajo_) break;
    anterior = e.codigo;
  }
  TConsulta q(ctx_, TBase::Principal, {"Delete from TrabajosEqui", "Where Codigo = :Codigo"});
  q.Param("Codigo").SetAsInteger(trabajo_);
  q.Ejecutar();
  // Without a work before the gap the first work after it keeps its values.
  std::vector<TEslabon> resto = Cadena(ctx_, equipo_);
  if (!resto.empty()) {
    std::size_t i = 0;
    if (anterior != 0) {
      while (i < resto.size() && resto[i].codigo != anterior) ++i;
    }
    // Deleting the middle of 0-100, 100-130, 130-150 leaves i on the first work, and the last
    // becomes 100-120. With no work before the gap i is 0, so rebasing starts at the second
    // remaining work. If none remain, the machine's hours are not touched.
    const double ultima = Rebasar(ctx_, resto, i + 1);
    if (ultima > 0) calc::ActualizarHorasEquipo(ctx_, equipo_, ultima);
  }
  if (TrasEncadenar) TrasEncadenar();
  uow.Confirmar();
}

// Returns the sum of what the individual moves report. The filter is used only when all machines
// are chosen; the dates apply in both cases.
int MoverTrabajosAHistorico(const calc::CalcContext& ctx, const TMoverTrabajos& m,
                            const std::function<void(int equipo)>& tras_seleccionar) {
  std::vector<int> equipos;
  if (m.Uno) {
    equipos.push_back(m.Equipo);
  } else {
    app::shell::TFiltroEquipos f = m.Filtro;
    // A company above 0 in the request takes precedence over the filter's own.
    f.Empresa = m.Empresa > 0 ? m.Empresa : f.Empresa;
    TConsulta q(ctx, TBase::Principal,
                {"Select Codigo Into Memory DbEquipos from Equipos1" + calc::CondicionEquiposAlta(f)});
    for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) equipos.push_back(calc::Entero(r.Fields(0)));
  }
  kit::THistoricoSalvoEnUso mover(ctx, ConjuntoTrabajos());
  int movidos = 0;
  for (int equipo : equipos) {
    {
      // The machine's record is copied and confirmed in its own unit before its works are
      // selected, so this happens even if none falls within the dates.
      calc::TUnidadTrabajo uow(ctx);
      calc::CopiarRegistroEqui(ctx, equipo);
      uow.Confirmar();
    }
    std::string condicion = " Where Cod_Equipo = " + std::to_string(equipo);
    if (m.Desde.isValid()) condicion += " and Fecha_Ini >= '" + common::FechaSql(m.Desde).toStdString() + "'";
    if (m.Hasta.isValid()) condicion += " and Fecha_Ini <= '" + common::FechaSql(m.Hasta).toStdString() + "'";
    // The selection is taken once: a work posted afterwards stays live.
    std::vector<int> trabajos;
    {
      TConsulta q(ctx, TBase::Principal, {"Select Codigo Into Memory DbTrabajosEqui from TrabajosEqui" + condicion});
      for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) trabajos.push_back(calc::Entero(r.Fields(0)));
    }
    // Called between selection and move, once for each machine, including those with no work
    // selected.
    if (tras_seleccionar) tras_seleccionar(equipo);
    for (int trabajo : trabajos) movidos += mover.MoverAHistorico(" Where Codigo = " + std::to_string(trabajo));
  }
  return movidos;
}

}  // namespace equipos
