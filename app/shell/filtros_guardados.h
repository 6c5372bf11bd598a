// The saved list filters of the workstation (DatosLocales\Config.ini):
// the vehicle filter in section "FiltroMatri" (CodEmpresa, EstadoVehi,
// SEstadoVehi, TipoVehi, Marca, Modelo, Localizacion, FechaMatricula, FechaAlta) and
// the equipment filter in section "EquiposVehi" (FiltroEmpresa, EstadoEqui,
// SEstadoEqui, TipoEqui, Marca, Modelo, Localizacion, FechaDel, FechaAl). A
// missing key reads as "not set": 0, state -1, no date; but a missing
// EstadoEqui reads 0 (a workstation that never filtered lists the machines
// in service).
#pragma once

#include <QString>

#include "app/shell/estado_programa.h"

namespace app::shell {

// `seccion`: "FiltroMatri" for the live vehicles, "HistoMatriculas" for the
// vehicles' history.
TFiltroVehiculos LeerFiltroVehiculos(const QString& config_ini, const QString& seccion = QStringLiteral("FiltroMatri"));
TFiltroEquipos LeerFiltroEquipos(const QString& config_ini);

}  // namespace app::shell
