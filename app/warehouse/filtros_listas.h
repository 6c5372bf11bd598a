// The saved filters of the entries and issues screens and the queries
// they select: the conditions (the family only with families in use; a
// delivery note as a parameter, never as SQL text), the count of "Total"
// over the rows the screen shows, and the values kept in the
// workstation's Config.ini ("EntradaRep": CodFamilia, CodArticulo,
// CodProveedor, FechaDel, FechaAl, Albaran; "SalidaRep": CodMatri,
// CodMatriEqui, CodFamilia, CodArticulo, CodProveedor, FechaDel, FechaAl;
// "RegulaRep": CodFamilia, CodArticulo, CodProveedor, FechaDel, FechaAl;
// dates "dd/mm/yyyy" or empty).
#pragma once

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/warehouse/informe_entradas.h"
#include "app/warehouse/regularizacion.h"
#include "app/warehouse/salidas.h"

namespace warehouse {

// The keys of a saved filter in one section of Config.ini: integer codes
// (0 when missing), texts and dates ("dd/mm/yyyy", empty for none).
struct TClavesFiltro {
  QString seccion;
  std::vector<std::pair<const char*, int*>> codigos;
  std::vector<std::pair<const char*, QString*>> textos;
  std::vector<std::pair<const char*, QDate*>> fechas;
};
void LeerClavesFiltro(const QString& config_ini, const TClavesFiltro& claves);
void GuardarClavesFiltro(const QString& config_ini, const TClavesFiltro& claves);
// A filter read from, or saved to, the keys `claves(filtro)` names.
template <class TFiltro>
TFiltro LeerFiltroClaves(const QString& config_ini, TClavesFiltro (*claves)(TFiltro&)) {
  TFiltro f;
  LeerClavesFiltro(config_ini, claves(f));
  return f;
}
template <class TFiltro>
void GuardarFiltroClaves(const QString& config_ini, TFiltro f, TClavesFiltro (*claves)(TFiltro&)) {
  GuardarClavesFiltro(config_ini, claves(f));
}
// The same where the caller names the section (`claves(filtro, seccion)`).
template <class TFiltro>
TFiltro LeerFiltroClaves(const QString& config_ini, const char* seccion,
                         TClavesFiltro (*claves)(TFiltro&, const char*)) {
  TFiltro f;
  LeerClavesFiltro(config_ini, claves(f, seccion));
  return f;
}
template <class TFiltro>
void GuardarFiltroClaves(const QString& config_ini, const char* seccion, TFiltro f,
                         TClavesFiltro (*claves)(TFiltro&, const char*)) {
  GuardarClavesFiltro(config_ini, claves(f, seccion));
}

// Adds the " Where ..." line of the filter to a query on the table.
void FiltrarEntradas(calc::TConsulta& consulta, const calc::CalcContext& ctx, const TCriteriosEntradas& filtro);
void FiltrarSalidas(calc::TConsulta& consulta, const calc::CalcContext& ctx, const TFiltroSalidas& filtro);
// The same conditions as a filter of SalidaRep itself (empty: none).
QString CondicionSalidas(const calc::CalcContext& ctx, const TFiltroSalidas& filtro);

bool HayFiltroEntradas(const TCriteriosEntradas& filtro);
bool HayFiltroSalidas(const TFiltroSalidas& filtro);

// The sum of TOTAL over the filtered entries (currency, row by row).
TCurrency TotalEntradas(const calc::CalcContext& ctx, const TCriteriosEntradas& filtro);
// The sum of the "Total" column of a query's rows.
TCurrency SumarTotal(calc::TConsulta& consulta);

TCriteriosEntradas LeerFiltroEntradas(const QString& config_ini);
void GuardarFiltroEntradas(const QString& config_ini, const TCriteriosEntradas& filtro);
TFiltroSalidas LeerFiltroSalidas(const QString& config_ini);
void GuardarFiltroSalidas(const QString& config_ini, const TFiltroSalidas& filtro);

TFiltroRegularizacion LeerFiltroRegularizacion(const QString& config_ini);
void GuardarFiltroRegularizacion(const QString& config_ini, const TFiltroRegularizacion& filtro);

}  // namespace warehouse
