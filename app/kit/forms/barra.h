// The toolbar of a module's list windows: the record-count panel and one
// tool button per action, named after the action, wrapped onto further rows
// when the window is narrow; the window repainted from its page state; a
// two-item radio group; a filter dialog's foot with "&Limpiar".
#pragma once

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/lists/estado_pagina.h"
#include "platform/flow_layout.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace common {
class tFormBase;
}

namespace kit {

template <class W>
struct TBotonBarra {
  const char* nombre;
  const char* texto;
  void (W::*accion)();
};

// Adds the toolbar on top of `raiz`; returns the count panel.
template <class W>
QLabel* CrearBarra(W* ventana, QBoxLayout* raiz, const char* panel, std::initializer_list<TBotonBarra<W>> botones) {
  auto* barra = new platform::TFlowLayout;
  raiz->addLayout(barra);
  auto* cuenta = new QLabel;
  cuenta->setObjectName(panel);
  barra->addWidget(cuenta);
  for (const TBotonBarra<W>& b : botones) {
    auto* boton = new QToolButton;
    boton->setObjectName(b.nombre);
    boton->setText(QString::fromUtf8(b.texto));
    QObject::connect(boton, &QToolButton::clicked, ventana, b.accion);
    barra->addWidget(boton);
  }
  barra->addStretch();
  return cuenta;
}

// `junto` with a "..." button named `nombre` at its right that runs
// `pulsado` (an editor's catalogue button); the row for the form.
QLayout* ListaConBoton(QComboBox* junto, const char* nombre, QWidget* owner, std::function<void()> pulsado);

// A tool button's drop-down choices: a menu at the mouse, not waiting for
// the choice (the window stays responsive; the menu goes when closed).
void MenuDesplegable(QWidget* owner, const std::vector<std::pair<QString, std::function<void()>>>& entradas);

// The window repaints from its page state: each named label shows its text,
// each tool button named after an action its enabled state.
void EnlazarEstado(QWidget& ventana, app::lists::TPageState& estado);

// A radio group of two items in a group box named `nombre`, added to
// `fila`; the buttons' ids are 0 and 1.
QButtonGroup* GrupoRadios(QBoxLayout* fila, const char* nombre, const char* primero, const char* segundo,
                          QRadioButton* (&botones)[2]);

// A list window's foot row, added to `raiz`: the current row's details
// (PnlInfo, taking the width) and the list's total (LblTotal) at its right.
struct TPieInfo {
  QLabel* info;
  QLabel* total;
};
TPieInfo PieInfoTotal(QBoxLayout& raiz);

// No button of a radio group checked.
void SinEleccion(QButtonGroup* grupo);

// A dialog's foot on a row of its own: free space, then the dialog's
// "&Aceptar" (answering Enter, running `aceptar`) and "&Cancelar". Returns
// Aceptar.
QPushButton* PieAceptar(common::tFormBase& dialogo, QBoxLayout& raiz, const std::function<void()>& aceptar);

// A filter dialog's foot: "&Limpiar" (BtnLimpiar, tool tip `consejo`,
// running `limpiar`) at the left, then the dialog's "&Aceptar" (answering
// Enter, running `aceptar`) and "&Cancelar" at the right. Returns Aceptar.
QPushButton* PieLimpiar(common::tFormBase& dialogo, QBoxLayout& raiz, const char* consejo,
                        std::function<void()> limpiar, const std::function<void()>& aceptar);

}  // namespace kit
