/*
 * Keeps the index a list is sorted by and derives from it the query's order and the title shown
 * regular. indice_ is what is saved and what Campo looks up, while normal_ only concerns the
 * title. They part when a column that does not sort is clicked: indice_ stays and normal_ is
 * emptied.
 */
#include "app/kit/orden_columnas.h"

#include "app/calc/calc_datos.h"
#include "platform/ini_file.h"

namespace kit {

namespace {

const TOrdenColumna* DeIndice(std::span<const TOrdenColumna> ordenes, const QString& indice) {
  for (const TOrdenColumna& o : ordenes) {
    if (indice == QLatin1String(o.indice)) return &o;
  }
  return nullptr;
}

// The column whose title gives an index (empty: none).
QString TituloDeIndice(std::span<const TOrdenColumna> ordenes, const QString& indice) {
  if (indice.isEmpty()) return {};
  for (const TOrdenColumna& o : ordenes) {
    // An order that no title click gives is passed over, so restoring it leaves every title bold.
    if (o.titulo && indice == QLatin1String(o.indice)) return QLatin1String(o.columna);
  }
  return {};
}

}  // namespace

const TOrdenColumna* OrdenDeColumna(std::span<const TOrdenColumna> ordenes, const QString& columna) {
  for (const TOrdenColumna& o : ordenes) {
    if (o.titulo && columna.compare(QLatin1String(o.columna), Qt::CaseInsensitive) == 0) return &o;
  }
  return nullptr;
}

std::string OrdenarPor(std::span<const TOrdenColumna> ordenes, const QString& indice) {
  const TOrdenColumna* o = DeIndice(ordenes, indice);
  // An entry with column FECHA and no field of its own gives "FECHA, Codigo".
  return o ? std::string(o->Campo()) + ", Codigo" : "Codigo";
}

void TOrdenColumnas::Leer(const QString& ini, const QString& defecto) {
  Fijar(platform::TIniFile(ini).ReadString(seccion_, clave_, defecto));
}

void TOrdenColumnas::Fijar(const QString& indice) {
  indice_ = indice;
  // Campo looks up indice_, so the name is assigned first and cleared again if no entry has it.
  if (Campo() == nullptr) indice_.clear();
  normal_ = TituloDeIndice(ordenes_, indice_);
}

bool TOrdenColumnas::Elegir(const QString& columna, const QString& ini) {
  const TOrdenColumna* o = OrdenDeColumna(ordenes_, columna);
  if (o != nullptr) indice_ = QLatin1String(o->indice);
  normal_ = o != nullptr ? QLatin1String(o->columna) : QString();
  // After a click that does not sort, this writes back the index already in force.
  platform::TIniFile(ini).WriteString(seccion_, clave_, indice_);
  return o != nullptr;
}

int TOrdenColumnas::TituloNormal(const QStringList& columnas) const {
  if (normal_.isEmpty()) return -1;
  for (int c = 0; c < columnas.size(); ++c) {
    if (columnas[c].compare(normal_, Qt::CaseInsensitive) == 0) return c;
  }
  return -1;
}

const char* TOrdenColumnas::Campo() const {
  const TOrdenColumna* o = DeIndice(ordenes_, indice_);
  return o ? o->Campo() : nullptr;
}

void TOrdenColumnas::Ordenar(calc::TConsulta& consulta) const {
  // With no order in force the query is left as it was.
  if (const char* campo = Campo()) consulta.Linea(std::string("Order By ") + campo);
}

}  // namespace kit
