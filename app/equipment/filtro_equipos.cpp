/*
 * Keeps the equipment filters in the configuration file, one section for the live register and one
 * for the archive. Both are written through one helper that shortens the state caption. The
 * archive takes only states 0 to 2, a limit applied on reading and on writing. Clearing a filter
 * means saving an empty one over it.
 */
#include "app/equipment/filtro_equipos.h"

#include <QFileInfo>

#include "app/lists/filtros_listas.h"
#include "app/shell/filtros_guardados.h"
#include "platform/ini_file.h"

namespace equipos {

const QStringList& EstadosFiltroEquipos() {
  // The position in this list is the stored state number, so the order must not change.
  static const QStringList estados = {QStringLiteral("En Servicio"), QStringLiteral("Averiados"),
                                      QStringLiteral("Baja"), QStringLiteral("En Servicio y Taller")};
  return estados;
}

bool FiltroAplicado(const TFiltroEquipos& f) {
  // State 0 is a real choice ("En Servicio"), hence >= 0 where the codes use > 0. The dates alone
  // do not make a filter count as applied.
  return f.Empresa > 0 || f.Estado >= 0 || f.Tipo > 0 || f.Marca > 0 || f.Modelo > 0 || f.Localizacion > 0;
}

QString TextoFiltroEquipos(const TFiltroEquipos& f) {
  return app::lists::FiltroEquipos(f.Empresa, f.Estado, f.Tipo, f.Marca, f.Modelo, f.Localizacion, f.FechaDel,
                                   f.FechaAl);
}

namespace {

// The state's caption is kept to 30 characters.
void Guardar(const QString& config_ini, const char* seccion, const app::shell::TClavesFiltroFlota& claves,
             TFiltroEquipos f) {
  // The filter comes by value, so the caller's caption keeps its full length.
  f.SEstado = f.SEstado.left(30);
  app::shell::GuardarFiltroFlota(config_ini, QString::fromLatin1(seccion), claves, f);
}

}  // namespace

void GuardarFiltroEquipos(const QString& config_ini, const TFiltroEquipos& f) {
  Guardar(config_ini, kSeccionFiltroEquipos, app::shell::kClavesFiltroEquipos, f);
}

TFiltroEquipos LeerFiltroHistoEquipos(const QString& config_ini) {
  TFiltroEquipos f;
  if (!QFileInfo::exists(config_ini)) return f;
  const platform::TIniFile ini(config_ini);
  const QString s = QString::fromLatin1(kSeccionFiltroHistoEquipos);
  app::shell::LeerFiltroFlota(ini, s, app::shell::kClavesHistoEquipos, f);
  f.Estado = ini.ReadInteger(s, QStringLiteral("EstadoEqui"), -1);
  // A stored 3 or any other number outside 0 to 2 becomes -1, no state.
  if (f.Estado < 0 || f.Estado > 2) f.Estado = -1;
  // The caption is read only with a valid state, so an old caption cannot appear without one.
  f.SEstado = f.Estado >= 0 ? ini.ReadString(s, QStringLiteral("SEstadoEqui"), QString()) : QString();
  return f;
}

void GuardarFiltroHistoEquipos(const QString& config_ini, const TFiltroEquipos& f) {
  TFiltroEquipos g = f;
  // State 3 ("En Servicio y Taller") is saved as no state, and its caption goes with it.
  if (g.Estado > 2) {
    g.Estado = -1;
    g.SEstado.clear();
  }
  Guardar(config_ini, kSeccionFiltroHistoEquipos, app::shell::kClavesHistoEquipos, g);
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
  // Valid indices are 0 to 3; a combo's -1 for no selection clears both number and caption, which
  // must change together.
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
  // The filter is returned as the dialog holds it, not read back from the file.
  return f_;
}

}  // namespace equipos
