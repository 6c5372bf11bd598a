/*
 * Builds radio groups whose button ids equal the item positions, and sets their choice from code.
 */
#include "app/catalogues/forms/opciones.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace catalogos::forms {

QButtonGroup* CrearOpciones(QWidget* padre, const QString& titulo, const QString& nombre, const QStringList& items) {
  auto* marco = new QGroupBox(titulo, padre);
  marco->setObjectName(nombre);
  auto* caja = new QHBoxLayout(marco);
  auto* grupo = new QButtonGroup(marco);
  for (int i = 0; i < items.size(); ++i) {
    auto* boton = new QRadioButton(items[i], marco);
    caja->addWidget(boton);
    grupo->addButton(boton, i);
  }
  return grupo;
}

void ElegirOpcion(QButtonGroup* grupo, int indice) {
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted meanwhile;
  // index -1 can then leave none checked. setChecked emits no idClicked.
  grupo->setExclusive(false);
  for (QAbstractButton* b : grupo->buttons()) b->setChecked(grupo->id(b) == indice);
  grupo->setExclusive(true);
}

}  // namespace catalogos::forms
