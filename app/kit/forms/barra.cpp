#include "app/kit/forms/barra.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kit {

void EnlazarEstado(QWidget& ventana, app::lists::TPageState& estado) {
  estado.AlCambiar = [&ventana, &estado] {
    for (QLabel* l : ventana.findChildren<QLabel*>()) {
      if (!l->objectName().isEmpty() && estado.TieneTexto(l->objectName())) l->setText(estado.Texto(l->objectName()));
    }
    for (QToolButton* b : ventana.findChildren<QToolButton*>()) {
      if (estado.TieneAccion(b->objectName())) b->setEnabled(estado.AccionHabilitada(b->objectName()));
    }
  };
}

QButtonGroup* GrupoRadios(QBoxLayout* fila, const char* nombre, const char* primero, const char* segundo,
                          QRadioButton* (&botones)[2]) {
  auto* caja = new QGroupBox;
  caja->setObjectName(nombre);
  auto* l = new QVBoxLayout(caja);
  auto* grupo = new QButtonGroup(caja);
  const char* textos[] = {primero, segundo};
  for (int i = 0; i < 2; ++i) {
    botones[i] = new QRadioButton(QString::fromUtf8(textos[i]), caja);
    grupo->addButton(botones[i], i);
    l->addWidget(botones[i]);
  }
  fila->addWidget(caja);
  return grupo;
}

}  // namespace kit
