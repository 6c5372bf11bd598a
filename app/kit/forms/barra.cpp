/*
 * Builds small pieces of list windows and dialogs (button rows, pop-up menu, radio group, foot
 * rows) and links a window to its page state. Widgets are handed to Qt parents or layouts, so the
 * pointers returned are for use, not for deletion. Callbacks are connected with the owner or
 * dialog as context, which ends the connection when that object is destroyed.
 */
#include "app/kit/forms/barra.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/lists/forms/controles_ventana.h"
#include "common/form_base.h"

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
  // popup() returns at once, so the menu cannot be deleted here; it deletes itself on closing, or
  // goes with `owner` if that is destroyed first.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const auto& [texto, accion] : entradas) QObject::connect(menu->addAction(texto), &QAction::triggered, owner, accion);
  menu->popup(QCursor::pos());
}

void EnlazarEstado(QWidget& ventana, app::lists::TPageState& estado) {
  // Nothing is painted until AlCambiar is called. It replaces any earlier callback and keeps
  // references to both objects, so it must not be called once the window is gone. Widgets are
  // looked up by name at each call, so those added later are repainted too.
  estado.AlCambiar = [&ventana, &estado] {
    for (QLabel* l : ventana.findChildren<QLabel*>()) {
      // Labels without a name, or with one the state has no text for, keep what they show.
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
  // The group is a child of the box, so both live equally long.
  auto* grupo = new QButtonGroup(caja);
  const char* textos[] = {primero, segundo};
  for (int i = 0; i < 2; ++i) {
    botones[i] = new QRadioButton(QString::fromUtf8(textos[i]), caja);
    // The id is the button's index, so checkedId() gives 0 or 1, and -1 while neither is checked,
    // as at the start.
    grupo->addButton(botones[i], i);
    l->addWidget(botones[i]);
  }
  fila->addWidget(caja);
  return grupo;
}

TPieInfo PieInfoTotal(QBoxLayout& raiz) {
  auto* pie = new QHBoxLayout;
  TPieInfo r{new QLabel, nullptr};
  r.info->setObjectName("PnlInfo");
  r.total = new QLabel;
  r.total->setObjectName("LblTotal");
  pie->addWidget(r.info, 1);
  pie->addWidget(r.total);
  raiz.addLayout(pie);
  return r;
}

void SinEleccion(QButtonGroup* grupo) {
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
  // while clearing and then restored.
  grupo->setExclusive(false);
  for (QAbstractButton* b : grupo->buttons()) b->setChecked(false);
  grupo->setExclusive(true);
}

QPushButton* PieAceptar(common::tFormBase& dialogo, QBoxLayout& raiz, const std::function<void()>& aceptar) {
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  QPushButton* ok = app::lists::BotonesAceptarCancelar(dialogo, *pie, aceptar);
  raiz.addLayout(pie);
  return ok;
}

QPushButton* PieLimpiar(common::tFormBase& dialogo, QBoxLayout& raiz, const char* consejo,
                        std::function<void()> limpiar, const std::function<void()>& aceptar) {
  auto* pie = new QHBoxLayout;
  auto* boton = new QPushButton("&Limpiar", &dialogo);
  boton->setObjectName("BtnLimpiar");
  boton->setToolTip(QString::fromUtf8(consejo));
  QObject::connect(boton, &QPushButton::clicked, &dialogo, std::move(limpiar));
  pie->addWidget(boton);
  // The stretch takes the free width, keeping BtnLimpiar at the left and the other buttons at the
  // right.
  pie->addStretch(1);
  QPushButton* ok = app::lists::BotonesAceptarCancelar(dialogo, *pie, aceptar);
  raiz.addLayout(pie);
  return ok;
}

}  // namespace kit
