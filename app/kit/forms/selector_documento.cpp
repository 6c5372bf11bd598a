/*
 * Puts the caller's line edit and a new "..." button in one row; the chosen path reaches the edit
 * only if `elegido` writes it there.
 */
#include "app/kit/forms/selector_documento.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace kit {

QHBoxLayout* SelectorDocumento(QLineEdit* edit, const char* boton, const QString& carpeta,
                               const QString& filtro, QWidget* owner,
                               std::function<void(const QString&)> elegido, const QString& titulo) {
  auto* b = new QToolButton;
  b->setObjectName(boton);
  b->setText(QStringLiteral("..."));
  b->setToolTip(QStringLiteral("Seleccionar fichero"));
  auto* fila = new QHBoxLayout;
  fila->addWidget(edit, 1);
  fila->addWidget(b);
  // `owner` must not be null: it is the connection's context and the chooser's parent.
  QObject::connect(b, &QToolButton::clicked, owner, [=, elegido = std::move(elegido)] {
    const QString fichero = QFileDialog::getOpenFileName(owner, titulo, carpeta, filtro);
    if (!fichero.isEmpty()) elegido(fichero);
  });
  return fila;
}

}  // namespace kit
