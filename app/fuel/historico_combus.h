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

// The move dialog's Aceptar: vehi_sele 0 the selected vehicle, 1 all;
// combus_sele -1 no choice, 0 the selected fuel, 1 all fuels. Without the
// create right, the rights message; the selected vehicle with no choice
// or the selected fuel and no refuelling, "No hay datos para pasar al
// Histórico"; all vehicles with no fuel choice, nothing; then the
// question and the move. The refuellings moved, -1 when nothing ran.
int AceptarPasoHistoCombus(const calc::CalcContext& ctx, int vehi_sele, int combus_sele, int vehiculo,
                           const TFiltroCombusVehi& criterios, const app::shell::TFiltroVehiculos& filtro);

// Returns the archived refuellings of a vehicle (HistoMatriculas.COD_MATRI)
// matching the criteria; the records returned.
int DevolverCombusDeHistorico(const calc::CalcContext& ctx, int vehiculo, const TFiltroCombusVehi& criterios);

// Deletes the archived refuellings a condition (on HistoCombustible)
// selects, all in one transaction: all or none. `antes_de_confirmar`
// (tests) runs inside it after the deletes. The records deleted.
int BorrarHistoCombus(const calc::CalcContext& ctx, const std::string& condicion,
                      const std::function<void()>& antes_de_confirmar = {});

// Deliveries of a tank (0 any) in the current stock mode up to a date;
// issues of a tank (0 any) up to a date. The records moved.
int PasarEntradasCombusAHistorico(const calc::CalcContext& ctx, int deposito, const QDate& hasta, bool por_cantidad);
int PasarSalidasCombusAHistorico(const calc::CalcContext& ctx, int deposito, const QDate& hasta);

}  // namespace fuel
