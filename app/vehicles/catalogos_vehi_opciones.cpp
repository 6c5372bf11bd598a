/*
 * Reads and writes window and panel sizes in an ini file, applying the limits when reading; the
 * writers store the values as given.
 */
#include "app/vehicles/catalogos_vehi_opciones.h"

#include <algorithm>

#include "platform/ini_file.h"

namespace vehicles {

TTamanoLista LeerTamanoLista(const QString& ini, const TClavesTamano& claves) {
  // With a minimum width of 400, a stored 350 reads as 400 and a stored 600 stays 600.
  const platform::TIniFile f(ini);
  return {std::max(f.ReadInteger(claves.seccion, claves.ancho, 0), claves.ancho_minimo),
          std::max(f.ReadInteger(claves.seccion, claves.alto, 0), claves.alto_minimo)};
}

void GuardarTamanoLista(const QString& ini, const TClavesTamano& claves, const TTamanoLista& tamano) {
  platform::TIniFile f(ini);
  f.WriteInteger(claves.seccion, claves.ancho, tamano.ancho);
  f.WriteInteger(claves.seccion, claves.alto, tamano.alto);
}

int LeerMedidaPanel(const QString& ini, const QString& seccion, const QString& clave, int minimo, int maximo) {
  // std::clamp requires minimo <= maximo; a missing key gives minimo when that is positive.
  return std::clamp(platform::TIniFile(ini).ReadInteger(seccion, clave, 0), minimo, maximo);
}

void GuardarMedidaPanel(const QString& ini, const QString& seccion, const QString& clave, int medida) {
  platform::TIniFile(ini).WriteInteger(seccion, clave, medida);
}

}  // namespace vehicles
