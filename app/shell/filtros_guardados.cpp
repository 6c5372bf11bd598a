/*
 * Keeps the fleet list filters of vehicles and machines in the workstation's ini file. Two
 * templates do the shared work, so both filter types take the same path: the key table gives the
 * names that differ, and two member pointers say which date fields to fill or write. The public
 * overloads choose those pointers. Writing covers the state and its caption, but the shared
 * reading does not, so each full reader adds them with its own default.
 */
#include "app/shell/filtros_guardados.h"

#include <QFileInfo>

#include "platform/ini_file.h"

namespace app::shell {
namespace {

template <class TFiltro>
void LeerFlota(const platform::TIniFile& ini, const QString& s, const TClavesFiltroFlota& k, TFiltro& f,
               QDate TFiltro::*desde, QDate TFiltro::*hasta) {
  // Estado and SEstado stay as the caller left them, because their default for a missing key
  // differs between vehicles and machines.
  f.Empresa = ini.ReadInteger(s, k.empresa, 0);
  f.Tipo = ini.ReadInteger(s, k.tipo, 0);
  f.Marca = ini.ReadInteger(s, "Marca", 0);
  f.Modelo = ini.ReadInteger(s, "Modelo", 0);
  f.Localizacion = ini.ReadInteger(s, "Localizacion", 0);
  f.*desde = ini.ReadDate(s, k.desde, QDate());
  f.*hasta = ini.ReadDate(s, k.hasta, QDate());
}

template <class TFiltro>
void GuardarFlota(const QString& config_ini, const QString& s, const TClavesFiltroFlota& k, const TFiltro& f,
                  QDate TFiltro::*desde, QDate TFiltro::*hasta) {
  // The writes gather in memory and reach the file together at UpdateFile, which must come last.
  platform::TIniFile ini(config_ini, platform::TIniFile::WriteMode::Deferred);
  ini.WriteInteger(s, k.empresa, f.Empresa);
  ini.WriteInteger(s, k.estado, f.Estado);
  ini.WriteString(s, k.s_estado, f.SEstado);
  ini.WriteInteger(s, k.tipo, f.Tipo);
  ini.WriteInteger(s, "Marca", f.Marca);
  ini.WriteInteger(s, "Modelo", f.Modelo);
  ini.WriteInteger(s, "Localizacion", f.Localizacion);
  ini.WriteDate(s, k.desde, f.*desde);
  ini.WriteDate(s, k.hasta, f.*hasta);
  ini.UpdateFile();
}

}  // namespace

void LeerFiltroFlota(const platform::TIniFile& ini, const QString& seccion, const TClavesFiltroFlota& claves,
                     TFiltroVehiculos& f) {
  LeerFlota(ini, seccion, claves, f, &TFiltroVehiculos::FechaMatriculaDesde,
            &TFiltroVehiculos::FechaAltaDesde);
}

void LeerFiltroFlota(const platform::TIniFile& ini, const QString& seccion, const TClavesFiltroFlota& claves,
                     TFiltroEquipos& f) {
  LeerFlota(ini, seccion, claves, f, &TFiltroEquipos::FechaDel, &TFiltroEquipos::FechaAl);
}

void GuardarFiltroFlota(const QString& config_ini, const QString& seccion, const TClavesFiltroFlota& claves,
                        const TFiltroVehiculos& f) {
  GuardarFlota(config_ini, seccion, claves, f, &TFiltroVehiculos::FechaMatriculaDesde,
               &TFiltroVehiculos::FechaAltaDesde);
}

void GuardarFiltroFlota(const QString& config_ini, const QString& seccion, const TClavesFiltroFlota& claves,
                        const TFiltroEquipos& f) {
  GuardarFlota(config_ini, seccion, claves, f, &TFiltroEquipos::FechaDel, &TFiltroEquipos::FechaAl);
}

TFiltroVehiculos LeerFiltroVehiculos(const QString& config_ini, const QString& seccion) {
  TFiltroVehiculos f;
  // With no file the filter keeps its initial values and no ini is opened.
  if (!QFileInfo::exists(config_ini)) return f;
  const platform::TIniFile ini(config_ini);
  const QString& s = seccion;
  LeerFiltroFlota(ini, s, kClavesFiltroVehiculos, f);
  // These two literal keys must match kClavesFiltroVehiculos, which callers pass to
  // GuardarFiltroFlota; otherwise a saved state would not be read back.
  f.Estado = ini.ValueExists(s, "EstadoVehi") ? ini.ReadInteger(s, "EstadoVehi", -1) : -1;
  f.SEstado = ini.ReadString(s, "SEstadoVehi", QString());
  return f;
}

TFiltroEquipos LeerFiltroEquipos(const QString& config_ini) {
  TFiltroEquipos f;
  // Set before the file check, so a missing file gives the same state 0 as a missing EstadoEqui
  // key.
  f.Estado = 0;
  if (!QFileInfo::exists(config_ini)) return f;
  const platform::TIniFile ini(config_ini);
  const QString s = "EquiposVehi";
  LeerFiltroFlota(ini, s, kClavesFiltroEquipos, f);
  // A workstation that never filtered lists the machines in service.
  f.Estado = ini.ReadInteger(s, "EstadoEqui", 0);
  f.SEstado = ini.ReadString(s, "SEstadoEqui", QString());
  return f;
}

}  // namespace app::shell
