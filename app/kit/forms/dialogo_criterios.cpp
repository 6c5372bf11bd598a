/*
 * Builds two pieces of a criteria dialog: a fixed-list combo with its remove button, and a box of
 * radio buttons. The combo's current index is the whole state, and user changes are reported
 * through `elegido`. An index set from code is not reported, so a caller that presets a choice
 * must also enable the remove button.
 */
#include "app/kit/forms/dialogo_criterios.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/kit/forms/form_criterios_historico.h"

namespace kit {

TCriterioLista CrearCriterioLista(QWidget& dialogo, const QString& etiqueta, const char* combo, const char* boton,
                                  const QStringList& opciones, std::function<void(int)> elegido) {
  TCriterioLista c;
  c.combo = new QComboBox(&dialogo);
  c.combo->setObjectName(combo);
  c.combo->addItems(opciones);
  c.combo->setCurrentIndex(-1);
  c.quitar = BotonQuitarFiltro(&dialogo, boton);
  c.quitar->setEnabled(false);
  c.fila = new QHBoxLayout;
  c.fila->addWidget(new QLabel(etiqueta, &dialogo));
  c.fila->addWidget(c.combo, 1);
  c.fila->addWidget(c.quitar);
  // The lambdas copy these pointers, since `c` is a local and a reference to it would dangle after
  // the return.
  QComboBox* lista = c.combo;
  QPushButton* quitar = c.quitar;
  QObject::connect(lista, &QComboBox::activated, &dialogo, [quitar, elegido](int i) {
    elegido(i);
    quitar->setEnabled(true);
  });
  const auto borrar = [lista, quitar, elegido] {
    elegido(-1);
    lista->setCurrentIndex(-1);
    quitar->setEnabled(false);
  };
  QObject::connect(quitar, &QPushButton::clicked, &dialogo, borrar);
  // The key does not depend on the button being enabled, so `elegido(-1)` can arrive when nothing
  // was chosen.
  QuitarConSuprimir(lista, borrar);
  return c;
}

QButtonGroup* CrearRadios(QWidget& dialogo, QBoxLayout& capa, const char* nombre, const QStringList& items,
                          int filas) {
  auto* caja = new QGroupBox(&dialogo);
  caja->setObjectName(nombre);
  auto* rejilla = new QGridLayout(caja);
  auto* grupo = new QButtonGroup(&dialogo);
  grupo->setObjectName(nombre);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], caja);
    radio->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(nombre)).arg(i));
    grupo->addButton(radio, i);
    // Items fill column by column: with filas = 3, item 4 goes to row 1, column 1. `filas` must be
    // above 0.
    rejilla->addWidget(radio, i % filas, i / filas);
  }
  capa.addWidget(caja);
  return grupo;
}

}  // namespace kit
