// The fuel records' histories: vehicle refuellings (Combustible ->
// HistoCombustible, the vehicle into HistoMatriculas and its fuels into
// HistoCombusUsaVehi), tank deliveries (EntraCombus -> HistoEntraCombus,
// the final unit price kept in PRECIO) and tank issues (SaleCombus ->
// HistoSaleCombus), moved and returned through calc::THistoryMover: each
// record in one transaction that deletes exactly what it copied. A returned
// refuelling gets a new code and its live issue rows follow it. Moving or
// returning never touches the tanks' stock.
//
// Conditions are built from codes and dates only.
#pragma once

#include <QDate>
#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/fuel/filtro_combus_vehi.h"
#include "app/shell/estado_programa.h"

namespace fuel {

// The refuellings of one vehicle matching the criteria on any of their
// three lines (the driver too when set).
std::string CondicionRegistrosCombus(int vehiculo, const TFiltroCombusVehi& criterios);

// "Pasar datos al Histórico" of the fuel page: vehiculo > 0 the selected
// vehicle only (still within the vehicle filter), 0 every vehicle of the
// filter. Each selected vehicle is copied into HistoMatriculas; its
// matching refuellings move. The refuellings moved. `tras_copiar` (tests)
// runs inside each record's transaction after its copy.
int PasarCombusAHistorico(const calc::CalcContext& ctx, int vehiculo, const TFiltroCombusVehi& criterios,
                          const app::shell::TFiltroVehiculos& filtro,
                          const std::function<void(int)>& tras_copiar = {});

// Returns the archived refuellings of a vehicle (HistoMatriculas.COD_MATRI)
// matching the criteria; the records returned.
int DevolverCombusDeHistorico(const calc::CalcContext& ctx, int vehiculo, const TFiltroCombusVehi& criterios);

// Deliveries of a tank (0 any) in the current stock mode up to a date;
// issues of a tank (0 any) up to a date. The records moved.
int PasarEntradasCombusAHistorico(const calc::CalcContext& ctx, int deposito, const QDate& hasta, bool por_cantidad);
int PasarSalidasCombusAHistorico(const calc::CalcContext& ctx, int deposito, const QDate& hasta);

}  // namespace fuel
