// The tanks' histories as their pages show them: the archived deliveries
// (HistoEntraCombus, those of the current stock mode) and issues
// (HistoSaleCombus), their totals, the move from the live pages (one
// selected row, or by tank and dates; each row in its own transaction,
// deleting exactly what it copied), and their deletes: one row, or every
// row in one transaction, each needing the delete right.
#pragma once

#include <QDate>
#include <QStringList>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/fuel/listas_combus.h"

namespace fuel {

enum class TTablaTanque { Entradas, Salidas };

struct TFilaHistoTanque {
  int codigo = 0;
  QStringList textos;
};

// The history's own criteria (sections "HistoEntraCombus" and
// "HistoSaleCombus"): the deliveries' or the issues' by the table.
struct TCriteriosHistoTanque {
  TCriteriosEntradaCombus entradas;
  TCriteriosSalidaCombus salidas;
};
const char* SeccionHistoTanque(TTablaTanque tabla);
TCriteriosHistoTanque LeerCriteriosHistoTanque(const QString& config_ini, TTablaTanque tabla);
void GuardarCriteriosHistoTanque(const QString& config_ini, TTablaTanque tabla, const TCriteriosHistoTanque& c);
bool HayFiltroHistoTanque(TTablaTanque tabla, const TCriteriosHistoTanque& c);
// The rows the criteria select (" Where ..."; the deliveries' always of
// the stock mode).
std::string CondicionHistoTanque(TTablaTanque tabla, bool por_cantidad, const TCriteriosHistoTanque& c);

// The column titles of the history list.
QStringList TitulosHistoTanque(TTablaTanque tabla, bool por_cantidad);
std::vector<TFilaHistoTanque> FilasHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, bool por_cantidad);
// The same in the order of an index of the history table (empty: by date),
// within the history's criteria.
std::vector<TFilaHistoTanque> FilasHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, bool por_cantidad,
                                               const QString& indice, const TCriteriosHistoTanque& criterios = {});
// "Total Cantidad: 1.000,00" (quantity mode), "Total Importe: 1.200,00" of
// the rows the criteria select; empty labels with no row.
TTotalesCombus TotalesHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, bool por_cantidad,
                                  const TCriteriosHistoTanque& criterios = {});

// "Pasar datos al Histórico": registro > 0 moves that row only; else the
// rows of the tank (0 any) between the dates (and, for deliveries, of the
// stock mode). After the question; the rows moved, -1 when declined.
int PasarTanqueAHistorico(const calc::CalcContext& ctx, TTablaTanque tabla, int registro, int deposito,
                          const QDate& desde, const QDate& hasta, bool por_cantidad);

// One history row, after the question; false without the right, when
// declined or when it is gone.
bool EliminarHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, int codigo);
// "Eliminar todos los registros": the delete right, the question, then
// every row of the history table in one transaction. The rows deleted, -1
// when refused or declined.
int VaciarHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla);

}  // namespace fuel
