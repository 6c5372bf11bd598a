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

namespace platform {
class TIniFile;
}

namespace app::shell {

// The keys a fleet filter's section names its own way for vehicles and
// machines; the make, model and location are "Marca", "Modelo" and
// "Localizacion" for both.
struct TClavesFiltroFlota {
  const char* empresa;
  const char* estado;
  const char* s_estado;
  const char* tipo;
  const char* desde;  // the first date (registration; machines: from)
  const char* hasta;  // the second date (first use; machines: to)
};
// "FiltroMatri" and the vehicles' history "HistoMatriculas".
inline constexpr TClavesFiltroFlota kClavesFiltroVehiculos{"CodEmpresa", "EstadoVehi",     "SEstadoVehi",
                                                           "TipoVehi",   "FechaMatricula", "FechaAlta"};
// "EquiposVehi"; the machines' history names the company "CodEmpresa".
inline constexpr TClavesFiltroFlota kClavesFiltroEquipos{"FiltroEmpresa", "EstadoEqui", "SEstadoEqui",
                                                         "TipoEqui",      "FechaDel",   "FechaAl"};
inline constexpr TClavesFiltroFlota kClavesHistoEquipos{"CodEmpresa", "EstadoEqui", "SEstadoEqui",
                                                        "TipoEqui",   "FechaDel",   "FechaAl"};

// Reads the company, type, make, model, location and the two dates (a
// missing key: 0, no date); the state and its caption are each reader's.
void LeerFiltroFlota(const platform::TIniFile& ini, const QString& seccion, const TClavesFiltroFlota& claves,
                     TFiltroVehiculos& f);
void LeerFiltroFlota(const platform::TIniFile& ini, const QString& seccion, const TClavesFiltroFlota& claves,
                     TFiltroEquipos& f);
// Writes the whole filter (the state's caption as given) in one write of
// the file.
void GuardarFiltroFlota(const QString& config_ini, const QString& seccion, const TClavesFiltroFlota& claves,
                        const TFiltroVehiculos& f);
void GuardarFiltroFlota(const QString& config_ini, const QString& seccion, const TClavesFiltroFlota& claves,
                        const TFiltroEquipos& f);

// `seccion`: "FiltroMatri" for the live vehicles, "HistoMatriculas" for the
// vehicles' history.
TFiltroVehiculos LeerFiltroVehiculos(const QString& config_ini, const QString& seccion = QStringLiteral("FiltroMatri"));
TFiltroEquipos LeerFiltroEquipos(const QString& config_ini);

}  // namespace app::shell
