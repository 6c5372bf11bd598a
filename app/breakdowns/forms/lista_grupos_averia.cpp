/*
 * Connects a combo and a list widget to callbacks and refills the list, keeping each row's code in
 * its item so that activating the row can pass it back.
 */
#include "app/breakdowns/forms/lista_grupos_averia.h"

#include <QComboBox>
#include <QListWidget>

namespace averias {

void ConectarGruposAveria(QWidget* ventana, QComboBox* grupo, QListWidget* grupos,
                          std::function<bool(int)> anadir, std::function<bool(int)> eliminar,
                          std::function<void()> pintar) {
  QObject::connect(grupo, qOverload<int>(&QComboBox::activated), ventana, [grupo, anadir, pintar](int i) {
    const int codigo = grupo->itemData(i).toInt();
    // An entry without a numeric code reads as 0 and adds nothing.
    if (codigo > 0) anadir(codigo);
    pintar();
  });
  QObject::connect(grupos, &QListWidget::itemActivated, ventana, [eliminar, pintar](QListWidgetItem* item) {
    eliminar(item->data(Qt::UserRole).toInt());
    pintar();
  });
}

void PintarGruposAveria(QComboBox* grupo, QListWidget* grupos, const std::vector<TGrupoAveria>& filas) {
  grupos->clear();
  for (const TGrupoAveria& g : filas) {
    auto* item = new QListWidgetItem(g.SGrupo, grupos);
    item->setData(Qt::UserRole, g.Codigo);
  }
  // Setting the index from code does not emit activated, so no group is added again.
  grupo->setCurrentIndex(0);
}

}  // namespace averias
