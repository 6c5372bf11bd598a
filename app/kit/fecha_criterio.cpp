/*
 * Checks the key's raw text for blank before reading it as a date, and turns day zero into a null
 * QDate, so callers need only test isValid().
 */
#include "app/kit/fecha_criterio.h"

#include "app/calc/calc_datos.h"
#include "common/util_sistema.h"
#include "platform/ini_file.h"

namespace kit {

QDate LeerFechaCriterio(const platform::TIniFile& ini, const QString& seccion, const QString& clave) {
  if (common::FechaEnBlanco(ini.ReadString(seccion, clave, {}))) return {};
  const QDate d = ini.ReadDate(seccion, clave, {});
  return d == calc::kDiaCero ? QDate() : d;
}

}  // namespace kit
