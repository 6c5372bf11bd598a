/*
 * Supplies the vehicle pop-up menu's entries and decides which can run. SituacionMatriculas
 * reduces the dataset to a row count and two flags, and AccionMatriHabilitada answers from that
 * copy alone, so it has to be taken again after the list changes.
 */
#include "app/shell/acciones_matriculas.h"

#include "engine/sql/datasets/dataset.h"

namespace app::shell {

const std::vector<QString>& EntradasPmMatriculas() {
  static const std::vector<QString> entradas = {
      QStringLiteral("AccionAnadirMatri"),  QStringLiteral("AccionEditarMatri"),
      QStringLiteral("AccionEliminarMatri"), QString(),
      QStringLiteral("AccionBuscaMatri"),   QStringLiteral("AccionRepiteBuscar"),
      QString(),                            QStringLiteral("AccionFiltroMatri"),
      QStringLiteral("AccionEliminarFiltroMatri"), QString(),
      QStringLiteral("AccionOcultarColumnas")};
  return entradas;
}

TSituacionMatriculas SituacionMatriculas(const engine::TDataSet& matriculas, bool buscado) {
  TSituacionMatriculas s;
  s.Buscado = buscado;
  // A closed table counts as no rows and no filter, which leaves just the unconditional actions
  // enabled.
  if (!matriculas.Active()) return s;
  s.Vehiculos = static_cast<int>(matriculas.RecordCount());
  // A filter switched on with an empty expression does not count.
  s.Filtrado = matriculas.Filtered() && !matriculas.Filter().empty();
  return s;
}

bool AccionMatriHabilitada(const QString& accion, const TSituacionMatriculas& s) {
  if (accion == QLatin1String("AccionAnadirMatri") || accion == QLatin1String("AccionFiltroMatri") ||
      accion == QLatin1String("AccionOcultarColumnas"))
    return true;
  if (accion == QLatin1String("AccionEditarMatri") || accion == QLatin1String("AccionEliminarMatri") ||
      accion == QLatin1String("AccionBuscaMatri"))
    return s.Vehiculos > 0;
  if (accion == QLatin1String("AccionRepiteBuscar")) return s.Vehiculos > 0 && s.Buscado;
  if (accion == QLatin1String("AccionEliminarFiltroMatri")) return s.Filtrado;
  // Separators, whose name is empty, end here too.
  return false;
}

}  // namespace app::shell
