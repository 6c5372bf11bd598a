// The equipment breakdowns chosen by the list, move and export dialogs
// (the breakdown, the machine, or every machine of the register's saved
// filter; workshop, group, state and entry dates), and their move to the
// history.
//
// The history set "AveriasEqui": the breakdown to HistoAverEqui (its code
// kept in COD_AVERIA, the machine's EMPRESA, S_EMPRESA, S_MARCA_EQUI and
// S_MODELO_EQUI written on it), its labour, parts and external-work lines
// by COD_AVERIA and its group rows by COD_AVERIA and the machine's
// COD_EQUIPO (a vehicle breakdown's groups under the same number stay);
// the machine's copy in HistoEquipos. Each breakdown moves in one
// transaction with exactly the rows copied; a failure leaves it live.
#pragma once

#include <QDate>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/historico.h"
#include "app/kit/criterios_historico.h"
#include "app/kit/progreso.h"
#include "app/shell/estado_programa.h"

namespace equipos {

// "Avería Seleccionada", "Equipo Seleccionado", "Todos los Equipos".
enum class TAlcanceAveriasEqui { Averia, Equipo, Todos };

struct TCriteriosAveriasEqui {
  TAlcanceAveriasEqui Alcance = TAlcanceAveriasEqui::Todos;
  int Averia = 0;  // the current breakdown (Averia)
  int Equipo = 0;  // the current machine (Averia, Equipo)
  app::shell::TFiltroEquipos FiltroEquipos;  // the register's filter (Todos)
  int Taller = 0, Grupo = 0;
  int Estado = -1;  // ESTADO_AVER: -1 any, 0 open, 1 closed, 2 either
  QDate Desde, Hasta;  // on FECHAINICIO, inclusive
};

// A dialog's workshop, group ("Grupo") and dates written into the criteria.
void TomarCriteriosDialogo(TCriteriosAveriasEqui& c, const kit::TCriteriosHisto& dialogo);

// The machines the criteria take, in code order.
std::vector<int> EquiposDeCriterios(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c);
// The archived machines the criteria take (by their live code COD_EQUI).
std::vector<int> EquiposArchivadosDeCriterios(const calc::CalcContext& ctx, const TCriteriosAveriasEqui& c);
// The criteria's breakdown condition as lines of a query on AveriasEqui,
// with their values (equipo 0: every machine's breakdowns).
void CondicionAveriasEqui(calc::TConsulta& q, int equipo, const TCriteriosAveriasEqui& c);
// The breakdowns of `equipo` the criteria take, in entry order; the group
// limits them to those with a group row of it for this machine unless
// `grupo_limita` is false (the list report prints the group's rows only).
std::vector<int> AveriasDeCriterios(const calc::CalcContext& ctx, int equipo, const TCriteriosAveriasEqui& c,
                                    bool grupo_limita = true);

const calc::TConjuntoHistorico& ConjuntoAveriasEqui();

// The move: every machine of the criteria is copied to HistoEquipos (also
// when none of its breakdowns moves), then its closed breakdowns
// (ESTADO_AVER 1, whatever c.Estado says) of the criteria move, each in
// its own transaction. `tras_copiar` runs inside each breakdown's
// transaction after its copy (tests). The breakdowns moved. The move runs
// under `progreso` ("Pasando Datos al Histórico", one step per machine).
int PasarAveriasEquiAHistorico(const calc::CalcContext& ctx, TCriteriosAveriasEqui c,
                               const std::function<void(int averia)>& tras_copiar = {},
                               kit::IProgreso* progreso = nullptr);

}  // namespace equipos
