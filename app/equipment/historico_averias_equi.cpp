/*
 * Turns breakdown criteria into machine codes and breakdown codes, and moves closed breakdowns to
 * the history with them. Machines are resolved first, either the single one in the criteria or
 * those the register filter gives. Each machine's breakdowns are then read with a condition built
 * by CondicionAveriasEqui, which writes SQL lines and binds their values in one call. The move
 * loops over both lists, committing the machine's copy before it touches that machine's
 * breakdowns.
 */
#include "app/equipment/historico_averias_equi.h"

#include <set>

#include "app/calc/calc_datos.h"
#include "app/calc/filtros_calc.h"
#include "app/kit/historico_en_uso.h"

namespace equipos {

namespace {

// The machines the criteria take from `seleccion` (the live register or
// the archived one), in `orden` when given.
std::vector<int> EquiposSeleccionados(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c,
                                      const std::string& seleccion, const char* orden) {
  if (c.Alcance != TAlcanceAveriasEqui::Todos) return c.Equipo > 0 ? std::vector<int>{c.Equipo} : std::vector<int>{};
  std::string condicion = calc::CondicionEquipos(c.FiltroEquipos);
  // Chooses the joining word by whether text is already there. A non-empty filter text is taken to
  // open with its own Where; an empty one gets it from the first date added, so with both dates
  // the result is " Where Fecha_Alta >= :Del and Fecha_Alta <= :Al".
  const auto anadir = [&condicion](const std::string& texto) {
    condicion += condicion.empty() ? " Where " : " and ";
    condicion += texto;
  };
  if (c.FiltroEquipos.FechaDel.isValid()) anadir("Fecha_Alta >= :Del");
  if (c.FiltroEquipos.FechaAl.isValid()) anadir("Fecha_Alta <= :Al");
  calc::TConsulta q(ctx, calc::TBase::Principal, {seleccion + condicion});
  if (orden != nullptr) q.Linea(orden);
  // The tests repeat those that added :Del and :Al to the text. Change them together, or a
  // placeholder is left without its value.
  if (c.FiltroEquipos.FechaDel.isValid()) q.Param("Del").SetAsDate(calc::DiaMotor(c.FiltroEquipos.FechaDel));
  if (c.FiltroEquipos.FechaAl.isValid()) q.Param("Al").SetAsDate(calc::DiaMotor(c.FiltroEquipos.FechaAl));
  std::vector<int> equipos;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) equipos.push_back(calc::Entero(r.Fields(0)));
  return equipos;
}

}  // namespace

std::vector<int> EquiposDeCriterios(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c) {
  return EquiposSeleccionados(ctx, c, "Select Codigo Into Memory DbEquiAverias from Equipos1",
                              "Order By Codigo");
}

// No order is asked for and repeated codes are not removed: a machine with two archive rows that
// meet the filter comes back twice.
std::vector<int> EquiposArchivadosDeCriterios(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c) {
  return EquiposSeleccionados(ctx, c, "Select Cod_Equi Into Memory DbHistoEquiExcel from HistoEquipos",
                              nullptr);
}

// Expects a query whose text still ends at its from clause, and leaves it open for an Order By.
// For machine 7, workshop 3 and state 1 it adds "Where Cod_Equipo = :e and Taller = :t and
// Estado_Aver = :s". The group is not part of this condition; AveriasDeCriterios applies it
// separately.
void CondicionAveriasEqui(calc::TConsulta& q, int equipo, const TCriteriosAveriasEqui& c) {
  // Every row's code is above 0: the criteria below always join with "and".
  q.Linea(equipo > 0 ? "Where Cod_Equipo = :e" : "Where Codigo > 0");
  const bool una = c.Alcance == TAlcanceAveriasEqui::Averia;
  if (una) q.Linea("and Codigo = :a");
  if (c.Taller > 0) q.Linea("and Taller = :t");
  // States 0 and 1 are compared directly, 2 takes both, and another value such as -1 adds no line.
  // So 2 drops rows with a null state while -1 keeps them.
  if (c.Estado == 0 || c.Estado == 1) q.Linea("and Estado_Aver = :s");
  if (c.Estado == 2) q.Linea("and (Estado_Aver = 0 or Estado_Aver = 1)");
  if (c.Desde.isValid()) q.Linea("and FechaInicio >= :d");
  if (c.Hasta.isValid()) q.Linea("and FechaInicio <= :h");
  // Values are bound after the whole text is written, under the same tests as the lines above. A
  // new criterion needs its line and its value under one identical test.
  if (equipo > 0) q.Param("e").SetAsInteger(equipo);
  if (una) q.Param("a").SetAsInteger(c.Averia);
  if (c.Taller > 0) q.Param("t").SetAsInteger(c.Taller);
  if (c.Estado == 0 || c.Estado == 1) q.Param("s").SetAsInteger(c.Estado);
  if (c.Desde.isValid()) q.Param("d").SetAsDate(calc::DiaMotor(c.Desde));
  if (c.Hasta.isValid()) q.Param("h").SetAsDate(calc::DiaMotor(c.Hasta));
}

// Reads the breakdowns in entry order, then drops those outside the group in memory, so the order
// survives. If the query gives 12, 15, 18 and the group has rows for 18 and 12, the result is 12,
// 18.
std::vector<int> AveriasDeCriterios(const calc::CalcContext& ctx, int equipo, const TCriteriosAveriasEqui& c,
                                    bool grupo_limita) {
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select Codigo, FechaInicio Into Memory DbAverCriterios from AveriasEqui"});
  CondicionAveriasEqui(q, equipo, c);
  q.Linea("Order By FechaInicio, Codigo");
  std::set<int> del_grupo;
  // A group of 0 means no group limit, and the second query is then not run at all.
  const bool por_grupo = grupo_limita && c.Grupo > 0;
  if (por_grupo) {
    calc::TConsulta g(ctx, calc::TBase::Principal,
                      {"Select Cod_Averia Into Memory DbGrupoCriterios from GrupoAveriaRealizada",
                       "Where Cod_Equipo = :e and Grupo_Averia = :g"});
    // The machine is bound as given, with no branch for 0, so the group limit needs a real machine
    // code.
    g.Param("e").SetAsInteger(equipo);
    g.Param("g").SetAsInteger(c.Grupo);
    for (engine::TEngineQuery& r = g.Abrir(); !r.Eof(); r.Next()) del_grupo.insert(calc::Entero(r.Fields(0)));
  }
  std::vector<int> averias;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next()) {
    const int codigo = calc::Entero(r.Fields(0));
    if (!por_grupo || del_grupo.count(codigo) > 0) averias.push_back(codigo);
  }
  return averias;
}

// Overwrites four criteria, including with invalid dates, which lift the date limits. Scope,
// machine, breakdown, state and register filter keep what the caller set.
void TomarCriteriosDialogo(TCriteriosAveriasEqui& c, const kit::TCriteriosHisto& k) {
  c.Taller = k.Taller;
  c.Grupo = k.Otro("Grupo");
  c.Desde = k.Desde;
  c.Hasta = k.Hasta;
}

// Built at the first call and kept for the life of the program, so the reference may be held.
const calc::TConjuntoHistorico& ConjuntoAveriasEqui() {
  // Designated initialisers must follow the order in which the struct declares its fields. The
  // group rows are matched on the machine as well because the breakdown number alone can also
  // belong to a vehicle.
  static const calc::TConjuntoHistorico conjunto = {
      .nombre = "AveriasEqui",
      .tabla = "AveriasEqui",
      .histo = "HistoAverEqui",
      .clave_histo = "COD_AVERIA",
      .hijos = {{"GrupoAveriaRealizada", "HistoGrupAverReali", "COD_AVERIA", "COD_EQUIPO"},
                {"HorRepAverEqui", "HistoHorAverEqui", "COD_AVERIA", "COD_EQUIPO"},
                {"RepuAveriasEqui", "HistoRepuAverEqui", "COD_AVERIA", "COD_EQUIPO"},
                {"RepExternaEqui", "HistoRepExtEqui", "COD_AVERIA", "COD_EQUIPO"}},
      .maestro = calc::TMaestroHistorico::Equipo,
      .campo_maestro = "COD_EQUIPO",
      .referencias = {},
      // The machine as it is at the move; a returned breakdown is closed.
      .campos_maestro = {{"EMPRESA", "EMPRESA"}, {"S_EMPRESA", "S_EMPRESA"}, {"S_MARCA_EQUI", "S_MARCA_EQUI"},
                         {"S_MODELO_EQUI", "S_MODELO_EQUI"}},
      .valores_devolver = {{"ESTADO_AVER", engine::TValue(1)}}};
  return conjunto;
}

int PasarAveriasEquiAHistorico(const calc::CalcContext& ctx, TCriteriosAveriasEqui c,
                               const std::function<void(int averia)>& tras_copiar, kit::IProgreso* progreso) {
  // The criteria came by value, so forcing the closed state does not reach the caller's copy.
  c.Estado = 1;
  kit::THistoricoSalvoEnUso mover(ctx, ConjuntoAveriasEqui());
  mover.TrasCopiar = tras_copiar;
  int movidos = 0;
  kit::TFaseProgreso fase(progreso, kit::TTituloProgreso::PasaHistorico);
  for (int equipo : EquiposDeCriterios(ctx, c)) {
    {
      // The inner block ends this unit of work before the first breakdown starts its own. A
      // breakdown that later fails therefore does not undo the machine's copy.
      calc::TUnidadTrabajo uow(ctx);
      calc::CopiarRegistroEqui(ctx, equipo);
      uow.Confirmar();
    }
    // The selection is taken once: a breakdown closed meanwhile stays live.
    for (int averia : AveriasDeCriterios(ctx, equipo, c))
      movidos += mover.MoverAHistorico(" Where Codigo = " + std::to_string(averia));
    // Counted per machine, including those with no breakdown to move.
    fase.Avanzar();
  }
  return movidos;
}

}  // namespace equipos
