#include "app/shell/filtros_guardados.h"

#include <QFileInfo>

#include "platform/ini_file.h"

namespace app::shell {

TFiltroVehiculos LeerFiltroVehiculos(const QString& config_ini, const QString& seccion) {
  TFiltroVehiculos f;
  if (!QFileInfo::exists(config_ini)) return f;
  const platform::TIniFile ini(config_ini);
  const QString& s = seccion;
  f.Empresa = ini.ReadInteger(s, "CodEmpresa", 0);
  f.Estado = ini.ValueExists(s, "EstadoVehi") ? ini.ReadInteger(s, "EstadoVehi", -1) : -1;
  f.SEstado = ini.ReadString(s, "SEstadoVehi", QString());
  f.Tipo = ini.ReadInteger(s, "TipoVehi", 0);
  f.Marca = ini.ReadInteger(s, "Marca", 0);
  f.Modelo = ini.ReadInteger(s, "Modelo", 0);
  f.Localizacion = ini.ReadInteger(s, "Localizacion", 0);
  f.FechaMatriculaDesde = ini.ReadDate(s, "FechaMatricula", QDate());
  f.FechaAltaDesde = ini.ReadDate(s, "FechaAlta", QDate());
  return f;
}

TFiltroEquipos LeerFiltroEquipos(const QString& config_ini) {
  TFiltroEquipos f;
  f.Estado = 0;
  if (!QFileInfo::exists(config_ini)) return f;
  const platform::TIniFile ini(config_ini);
  const QString s = "EquiposVehi";
  f.Empresa = ini.ReadInteger(s, "FiltroEmpresa", 0);
  // A workstation that never filtered lists the machines in service.
  f.Estado = ini.ReadInteger(s, "EstadoEqui", 0);
  f.SEstado = ini.ReadString(s, "SEstadoEqui", QString());
  f.Tipo = ini.ReadInteger(s, "TipoEqui", 0);
  f.Marca = ini.ReadInteger(s, "Marca", 0);
  f.Modelo = ini.ReadInteger(s, "Modelo", 0);
  f.Localizacion = ini.ReadInteger(s, "Localizacion", 0);
  f.FechaDel = ini.ReadDate(s, "FechaDel", QDate());
  f.FechaAl = ini.ReadDate(s, "FechaAl", QDate());
  return f;
}

}  // namespace app::shell
