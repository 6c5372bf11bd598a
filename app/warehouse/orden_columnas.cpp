/*
 * Remembers a list's order as an index name in an ini file, and looks up the field that the query
 * sorts by.
 */
#include "app/warehouse/orden_columnas.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "platform/ini_file.h"

namespace warehouse {

void TOrdenColumnas::Leer(const QString& ini) {
  indice_ = platform::TIniFile(ini).ReadString(seccion_, clave_, {});
  // A saved name that matches no entry of ordenes_ is dropped; Ordenar then adds no "Order By"
  // line.
  if (Campo() == nullptr) indice_.clear();
}

void TOrdenColumnas::Elegir(const QString& campo, const QString& ini) {
  for (const TOrdenColumna& o : ordenes_) {
    if (campo == o.campo) indice_ = o.indice;
  }
  platform::TIniFile(ini).WriteString(seccion_, clave_, indice_);
}

const char* TOrdenColumnas::Campo() const {
  for (const TOrdenColumna& o : ordenes_) {
    if (indice_ == o.indice) return o.campo;
  }
  return nullptr;
}

void TOrdenColumnas::Ordenar(calc::TConsulta& consulta) const {
  if (const char* campo = Campo()) consulta.Linea(std::string("Order By ") + campo);
}

}  // namespace warehouse
