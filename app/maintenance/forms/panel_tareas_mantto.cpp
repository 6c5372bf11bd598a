/*
 * Builds a splitter with two one-column grids and refills them from two lists of texts. Crear must
 * run before Pintar, which uses the grids it made.
 */
#include "app/maintenance/forms/panel_tareas_mantto.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTableWidget>

#include "app/lists/forms/controles_ventana.h"

namespace mantto {

void TPanelTareasMantto::Crear(const char* panel, const char* tareas, const char* otras, int ancho_minimo,
                               QSplitter* padre) {
  Panel = new QSplitter(Qt::Vertical, padre);
  Panel->setObjectName(QLatin1String(panel));
  Panel->setChildrenCollapsible(false);
  Panel->setMinimumWidth(ancho_minimo);
  Panel->setMaximumWidth(450);
  // A widget created with the splitter as parent joins it at once, so the order of the two calls
  // below puts Tareas on top.
  auto lista = [this](const char* nombre, const char* titulo) {
    auto* g = new QTableWidget(Panel);
    g->setObjectName(QLatin1String(nombre));
    app::lists::PrepararRejillaLineas(*g, {QString::fromUtf8(titulo)});
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
  };
  Tareas = lista(tareas, "Tareas de Mantenimiento");
  Otras = lista(otras, "Otras Tareas");
}

void TPanelTareasMantto::Pintar(const QStringList& tareas, const QStringList& otras) const {
  const std::pair<QTableWidget*, const QStringList*> listas[] = {{Tareas, &tareas}, {Otras, &otras}};
  for (const auto& [grid, textos] : listas) {
    // Emptying first makes each call replace the rows of the last one; an empty list leaves an
    // empty grid.
    app::lists::VaciarRejillaLineas(*grid);
    for (const QString& t : *textos) app::lists::AnadirFilaLinea(*grid, 0, {t});
  }
}

}  // namespace mantto
