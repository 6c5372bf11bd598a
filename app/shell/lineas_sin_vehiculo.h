// The vehicle lines left behind without a vehicle (MATRICULA 0 in
// Dotacion, CombusVehi and ConductorVehi: a vehicle editor that ended
// before its vehicle had a code) are removed once a day, by the daily
// update, in one transaction.
#pragma once

namespace app::shell {

class TBasesDatos;

// Returns the rows removed.
long long BorrarLineasSinVehiculo(TBasesDatos& bases);

}  // namespace app::shell
