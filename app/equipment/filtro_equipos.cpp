#include "app/equipment/filtro_equipos.h"

#include <QFileInfo>

#include "app/lists/filtros_listas.h"
#include "platform/ini_file.h"

namespace equipos {

const QStringList& EstadosFiltroEquipos() {
  static const QStringList estados = {QStringLiteral("En Servicio"), QStringLiteral("Averiados"),
                                      QStringLiteral("Baja"), QStringLiteral("En Servicio y Taller")};
  return estados;
}

bool FiltroAplicado(const TFiltroEquipos& f) {
  return f.Empresa > 0 || f.Estado >= 0 || f.Tipo > 0 || f.Marca > 0 || f.Modelo > 0 || f.Localizacion > 0;
}

QString TextoFiltroEquipos(const TFiltroEquipos& f) {
  return app::lists::FiltroEquipos(f.Empresa, f.Estado, f.Tipo, f.Marca, f.Modelo, f.Localizacion, f.FechaDel,
                                   f.FechaAl);
}

namespace {

void Guardar(const QString& config_ini, const QString& s, const QString& clave_empresa, const TFiltroEquipos& f) {
  platform::TIniFile ini(config_ini);
  ini.WriteInteger(s, clave_empresa, f.Empresa);
  ini.WriteInteger(s, QStringLiteral("EstadoEqui"), f.Estado);
  ini.WriteString(s, QStringLiteral("SEstadoEqui"), f.SEstado.left(30));
  ini.WriteInteger(s, QStringLiteral("TipoEqui"), f.Tipo);
  ini.WriteInteger(s, QStringLiteral("Marca"), f.Marca);
  ini.WriteInteger(s, QStringLiteral("Modelo"), f.Modelo);
  ini.WriteInteger(s, QStringLiteral("Localizacion"), f.Localizacion);
  ini.WriteDate(s, QStringLiteral("FechaDel"), f.FechaDel);
  ini.WriteDate(s, QStringLiteral("FechaAl"), f.FechaAl);
  ini.UpdateFile();
}

}  // namespace

void GuardarFiltroEquipos(const QString& config_ini, const TFiltroEquipos& f) {
  Guardar(config_ini, QString::fromLatin1(kSeccionFiltroEquipos), QStringLiteral("FiltroEmpresa"), f);
}

TFiltroEquipos LeerFiltroHistoEquipos(const QString& config_ini) {
  TFiltroEquipos f;
  if (!QFileInfo::exists(config_ini)) return f;
  const platform::TIniFile ini(config_ini);
  const QString s = QString::fromLatin1(kSeccionFiltroHistoEquipos);
  f.Empresa = ini.ReadInteger(s, QStringLiteral("CodEmpresa"), 0);
  f.Estado = ini.ReadInteger(s, QStringLiteral("EstadoEqui"), -1);
  if (f.Estado < 0 || f.Estado > 2) f.Estado = -1;
  f.SEstado = f.Estado >= 0 ? ini.ReadString(s, QStringLiteral("SEstadoEqui"), QString()) : QString();
  f.Tipo = ini.ReadInteger(s, QStringLiteral("TipoEqui"), 0);
  f.Marca = ini.ReadInteger(s, QStringLiteral("Marca"), 0);
  f.Modelo = ini.ReadInteger(s, QStringLiteral("Modelo"), 0);
  f.Localizacion = ini.ReadInteger(s, QStringLiteral("Localizacion"), 0);
  f.FechaDel = ini.ReadDate(s, QStringLiteral("FechaDel"), QDate());
  f.FechaAl = ini.ReadDate(s, QStringLiteral("FechaAl"), QDate());
  return f;
}

void GuardarFiltroHistoEquipos(const QString& config_ini, const TFiltroEquipos& f) {
  TFiltroEquipos g = f;
  if (g.Estado > 2) {
    g.Estado = -1;
    g.SEstado.clear();
  }
  Guardar(config_ini, QString::fromLatin1(kSeccionFiltroHistoEquipos), QStringLiteral("CodEmpresa"), g);
}

TFiltroEquipos EliminarFiltroHistoEquipos(const QString& config_ini) {
  TFiltroEquipos f;
  GuardarFiltroHistoEquipos(config_ini, f);
  return f;
}

TFiltroEquipos EliminarFiltroEquipos(const QString& config_ini) {
  TFiltroEquipos f;
  f.Estado = -1;
  GuardarFiltroEquipos(config_ini, f);
  return f;
}

void TDialogoFiltroEquipos::ElegirEstado(int indice) {
  if (indice >= 0 && indice < EstadosFiltroEquipos().size()) {
    f_.Estado = indice;
    f_.SEstado = EstadosFiltroEquipos().at(indice);
  } else {
    f_.Estado = -1;
    f_.SEstado.clear();
  }
}

TFiltroEquipos TDialogoFiltroEquipos::Aceptar(const QString& config_ini) const {
  GuardarFiltroEquipos(config_ini, f_);
  return f_;
}

}  // namespace equipos
