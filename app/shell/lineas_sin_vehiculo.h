// The lines left behind without their parent, removed once a day by the
// daily update, in one transaction (never at a window's opening, where
// another workstation's lines would be at stake and each table would cost
// a few requests):
//   - vehicle lines without a vehicle: MATRICULA 0 in Dotacion, CombusVehi
//     and ConductorVehi (a vehicle editor that ended before its vehicle had
//     a code);
//   - document lines without a document: COD_MANTTO 0 in HorasRepMantto,
//     RepuMantto and RepuManttoEqui, COD_AVERIA 0 in RepuAveriasEqui,
//     HorRepAverEqui and RepExternaEqui (a maintenance or machine breakdown
//     editor that ended before its document had a code).
#pragma once

namespace app::shell {

class TBasesDatos;

// Returns the rows removed.
long long BorrarLineasSinVehiculo(TBasesDatos& bases);

}  // namespace app::shell
