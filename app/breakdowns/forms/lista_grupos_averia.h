// A breakdown editor's group list, of vehicles and machines alike: choosing
// a group in the combo adds it; activating a row (a double click) deletes
// that row after the editor's question; each row keeps its code.
#pragma once

#include <functional>
#include <vector>

#include "app/breakdowns/grupos_averia.h"

class QComboBox;
class QListWidget;
class QWidget;

namespace averias {

void ConectarGruposAveria(QWidget* ventana, QComboBox* grupo, QListWidget* grupos,
                          std::function<bool(int)> anadir, std::function<bool(int)> eliminar,
                          std::function<void()> pintar);
void PintarGruposAveria(QComboBox* grupo, QListWidget* grupos, const std::vector<TGrupoAveria>& filas);

}  // namespace averias
