// Parts issues (SalidaRep) and parts entries (EntraRep) moved to their
// history twins (HistoSaleRep, HistoEntraRep), and the history rows
// deleted. There is no way back; no stock moves.
//
// Moves go through calc's history mover: the selection runs once, each row
// is copied and deleted in its own unit of work, so an issue or entry
// another workstation adds meanwhile stays where it is. The history's
// "Eliminar Todos los Registros" deletes exactly the rows the screen
// listed (their keys), not what the filter selects at that moment.
#pragma once

#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/warehouse/historico_devoluciones.h"
#include "app/warehouse/informe_entradas.h"
#include "app/warehouse/salidas.h"

namespace warehouse {

// " Where ..." of the issues a move selects (vehicle, equipment by EQUIPO,
// family, article, supplier, dates); empty when nothing is set.
std::string CondicionPasoHistoSalidas(const TFiltroSalidas& f);
// Of the entries (family, article, supplier, dates; no delivery note).
std::string CondicionPasoHistoEntradas(const TCriteriosEntradas& c);

// The move dialogs' Aceptar: the question, then the rows moved; nothing
// selected: "No hay datos para pasar al Histórico".
TPasoHistorico PasarSalidasHistorico(const calc::CalcContext& ctx, const TFiltroSalidas& f,
                                     const TTrasCopiar& tras_copiar = {});
TPasoHistorico PasarEntradasHistorico(const calc::CalcContext& ctx, const TCriteriosEntradas& c,
                                      const TTrasCopiar& tras_copiar = {});

// The history screens' deletions: the current row ("¿Desea ELIMINAR el
// registro actual?") or the rows listed ("¿Desea ELIMINAR todos los
// registros?"), each under the delete right; an empty list gives the
// screen's error. `conjunto` names the history set ("SalidaRep",
// "EntraRep").
struct TVacioHistorico {
  QString titulo, texto;
};
TPasoHistorico BorrarHistoActual(const calc::CalcContext& ctx, const char* conjunto, int codigo,
                                 const TVacioHistorico& vacio);
TPasoHistorico BorrarHistoListados(const calc::CalcContext& ctx, const char* conjunto,
                                   const std::vector<int>& codigos, const TVacioHistorico& vacio);

// The histories' saved filters in Config.ini: "HistoSaleRep" (CodMatriVehi,
// CodMatriEqui, CodFamilia, CodArticulo, CodProveedor, FechaDel, FechaAl)
// and "HistoEntraRep" (CodFamilia, CodArticulo, CodProveedor, FechaDel,
// FechaAl).
TFiltroSalidas LeerFiltroHistoSalidas(const QString& config_ini);
void GuardarFiltroHistoSalidas(const QString& config_ini, const TFiltroSalidas& f);
TCriteriosEntradas LeerFiltroHistoEntradas(const QString& config_ini);
void GuardarFiltroHistoEntradas(const QString& config_ini, const TCriteriosEntradas& c);
// " Where ..." of the history lists (the issues' equipment by MATRI_EQUI,
// as on the issues screen; the family whatever the families parameter).
std::string CondicionHistoSalidas(const TFiltroSalidas& f);
std::string CondicionHistoEntradas(const TCriteriosEntradas& c);

}  // namespace warehouse
