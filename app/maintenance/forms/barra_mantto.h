// The toolbar of the maintenance list windows: the record-count panel and
// one tool button per action, named after the action.
#pragma once

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <initializer_list>
#include <utility>

namespace mantto {

template <class W>
struct TBotonBarra {
  const char* nombre;
  const char* texto;
  void (W::*accion)();
};

// Adds the toolbar on top of `raiz`; returns the count panel.
template <class W>
QLabel* CrearBarra(W* ventana, QBoxLayout* raiz, const char* panel, std::initializer_list<TBotonBarra<W>> botones) {
  auto* barra = new QHBoxLayout;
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

}  // namespace mantto
