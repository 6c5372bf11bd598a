// The two checks a fuel line taken from an own tank or paid by voucher goes
// through before it is saved, shared by the vehicle refuelling editor and
// the route fuel editor.
#pragma once

#include <QString>
#include <string>

#include "app/calc/calc_context.h"

namespace fuel {

// Vouchers mode: the voucher is already on line `linea` (1..3) of a vehicle
// refuelling record (S_FORMA_PAGOn of Combustible). An empty voucher
// matches nothing.
bool ValeCombusExiste(const calc::CalcContext& ctx, int linea, const QString& vale);
// The same on any refuelling table's voucher column (`campo`, e.g.
// "S_FormaPago2" of CombusEqui).
bool ValeCombusExiste(const calc::CalcContext& ctx, const std::string& tabla, const std::string& campo,
                      const QString& vale);

// The tank holds at least `necesario` (litres in quantity mode, money in
// money mode); nothing needed (0 or less) always passes; a tank that does
// not exist holds nothing.
bool ExistenciasDepositoCombus(const calc::CalcContext& ctx, int deposito, double necesario);

}  // namespace fuel
