#include "app/kit/forms/barra.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kit {

QLayout* ListaConBoton(QComboBox* junto, const char* nombre, QWidget* owner, std::function<void()> pulsado) {
  auto* fila = new QHBoxLayout;
  fila->setContentsMargins(0, 0, 0, 0);
  auto* boton = new QToolButton(junto->parentWidget());
  boton->setObjectName(nombre);
  boton->setText("...");
  fila->addWidget(junto, 1);
  fila->addWidget(boton);
  QObject::connect(boton, &QToolButton::clicked, owner, std::move(pulsado));
  return fila;
}

void MenuDesplegable(QWidget* owner, const std::vector<std::pair<QString, std::function<void()>>>& entradas) {
  auto* menu = new QMenu(owner);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const auto& [texto, accion] : entradas) QObject::connect(menu->addAction(texto), &QAction::triggered, owner, accion);
  menu->popup(QCursor::pos());
}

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
