/*
 * Turns a clicked grid column into the name of an index, and that name back into the field the
 * rows sort by first. Both functions rely on the same prefixes, so a new sortable column must be
 * added to both.
 */
#include "app/equipfuel/orden_combus_equi.h"

namespace equipfuel {

QString IndiceTituloCombusEqui(int columna, int linea) {
  const char* indice = columna == 0    ? "Orden_Fecha"
                       : columna == 12 ? "Orden_Deposito"
                       : columna == 14 ? "Forma_Pago"
                       : columna == 15 ? "Orden_ReposPor"
                                       : nullptr;
  if (indice == nullptr || linea < 1 || linea > 3) return {};
  return QString::fromLatin1(indice) + QString::number(linea);
}

std::string PrimerCampoOrdenCombusEqui(const QString& indice) {
  if (indice.startsWith("Orden_Deposito")) return "S_DEPOSITO";
  if (indice.startsWith("Forma_Pago")) return "S_FORMAPAGO";
  if (indice.startsWith("Orden_ReposPor")) return "S_REPOS_POR";
  return {};
}

}  // namespace equipfuel
