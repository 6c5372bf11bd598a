// The lists of the tanks' deliveries (EntraCombus, "Entrada de
// Combustible") and issues (SaleCombus, "Salidas de Combustible"): their
// criteria as saved per workstation (sections "EntraCombus": Deposito,
// Proveedor, FechaDel, FechaAl; "SaleCombus": Deposito, TipoVehi,
// MatriVehi, TipoEqui, MatriEqui, FechaDel, FechaAl), the total labels of
// the rows the criteria select, and the issues' delete-all.
//
// A total label with no row to sum is empty (never the last total shown).
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "app/calc/calc_context.h"

namespace fuel {

struct TCriteriosEntradaCombus {
  int deposito = 0, proveedor = 0;
  QDate desde, hasta;
  bool operator==(const TCriteriosEntradaCombus&) const = default;
};

struct TCriteriosSalidaCombus {
  int deposito = 0, tipo_vehi = 0, vehiculo = 0, tipo_equi = 0, equipo = 0;
  QDate desde, hasta;
  bool operator==(const TCriteriosSalidaCombus&) const = default;
};

bool HayFiltro(const TCriteriosEntradaCombus& c);
bool HayFiltro(const TCriteriosSalidaCombus& c);

// `seccion`: the page's own, or its history's ("HistoEntraCombus",
// "HistoSaleCombus").
TCriteriosEntradaCombus LeerCriteriosEntrada(const QString& config_ini, const char* seccion = "EntraCombus");
void GuardarCriteriosEntrada(const QString& config_ini, const TCriteriosEntradaCombus& c,
                             const char* seccion = "EntraCombus");
TCriteriosSalidaCombus LeerCriteriosSalida(const QString& config_ini, const char* seccion = "SaleCombus");
void GuardarCriteriosSalida(const QString& config_ini, const TCriteriosSalidaCombus& c,
                            const char* seccion = "SaleCombus");

// The filter text of each list (the deliveries' of the stock mode).
QString FiltroEntradas(const TCriteriosEntradaCombus& c, bool por_cantidad);
QString FiltroSalidas(const TCriteriosSalidaCombus& c);

struct TTotalesCombus {
  QString cantidad;  // "Total Cantidad: 2.000,00"; empty in money mode
  QString importe;   // "Total Importe: 2.600,00  "
};
// Deliveries: litres and TOTAL in quantity mode, IMPORTE_MONEDA in money
// mode (the amount label ends in two blanks).
TTotalesCombus TotalesEntradas(const calc::CalcContext& ctx, const TCriteriosEntradaCombus& c,
                               bool por_cantidad);
// Issues: litres and price x litres.
TTotalesCombus TotalesSalidas(const calc::CalcContext& ctx, const TCriteriosSalidaCombus& c);

// Rows each list's criteria select.
int ContarEntradas(const calc::CalcContext& ctx, const TCriteriosEntradaCombus& c, bool por_cantidad);
int ContarSalidas(const calc::CalcContext& ctx, const TCriteriosSalidaCombus& c);

// "Eliminar todos los registros": the filter dialog first (`dialogo`
// edits a copy of the criteria and returns whether it was accepted; only
// then the copy becomes the page's), then the question, then every issue
// row the criteria select is deleted in one unit of work. Tank stock is
// never touched. The rows deleted (0 when cancelled, declined or empty).
int EliminarTodasSalidas(const calc::CalcContext& ctx, TCriteriosSalidaCombus& criterios,
                         const std::function<bool(TCriteriosSalidaCombus&)>& dialogo);
// "Eliminar registro seleccionado": after the question, that one row.
bool EliminarSalida(const calc::CalcContext& ctx, int codigo);

}  // namespace fuel
