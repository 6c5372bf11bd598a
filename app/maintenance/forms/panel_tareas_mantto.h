// The maintenance pages' tasks panel, of vehicles and machines alike: the
// current record's "Tareas de Mantenimiento" over its "Otras Tareas", two
// read-only one-column lists in a vertical splitter whose children do not
// collapse, the panel between its least width and 450 pixels.
#pragma once

#include <QStringList>

class QSplitter;
class QTableWidget;

namespace mantto {

struct TPanelTareasMantto {
  QSplitter* Panel = nullptr;
  QTableWidget* Tareas = nullptr;
  QTableWidget* Otras = nullptr;

  // The panel (named `panel`, a child of `padre` when given) and its
  // lists (named `tareas`, `otras`).
  void Crear(const char* panel, const char* tareas, const char* otras, int ancho_minimo,
             QSplitter* padre = nullptr);
  void Pintar(const QStringList& tareas, const QStringList& otras) const;
};

}  // namespace mantto
