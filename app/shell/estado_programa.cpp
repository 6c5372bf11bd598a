/*
 * Derives the program's folders from CarpetaPrograma at each call, so a change of that field shows
 * at once in every path, and lets the clock be held at one day.
 */
#include "app/shell/estado_programa.h"

#include "common/util_sistema.h"

namespace app::shell {

void TReloj::Fijar(const QDate& dia) {
  const QDateTime momento(dia, QTime(12, 0));
  // The moment is captured by value: Ahora returns the same instant until another source is set.
  fuente_ = [momento] { return momento; };
}

QString TEstadoPrograma::RutaDatos() const { return common::UnirRuta(CarpetaPrograma, "Datos"); }
QString TEstadoPrograma::RutaDatosLocales() const { return common::UnirRuta(CarpetaPrograma, "DatosLocales"); }
QString TEstadoPrograma::RutaImagenes() const { return common::UnirRuta(CarpetaPrograma, "Imagenes"); }
QString TEstadoPrograma::RutaTemp() const { return common::UnirRuta(CarpetaPrograma, "Temp"); }
QString TEstadoPrograma::RutaConfigIni() const { return common::UnirRuta(RutaDatosLocales(), "Config.ini"); }

QString TEstadoPrograma::VersionPrograma() { return "V9.37"; }
QString TEstadoPrograma::TituloInforme() { return "Garvento Multiusuario " + VersionPrograma(); }

}  // namespace app::shell
