#include "app/catalogues/forms/ventana_editor.h"

#include <QCloseEvent>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace catalogos::forms {

void TVentanaEditor::CrearBotones(QBoxLayout* fila) {
  aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
  aceptar_->setObjectName(QStringLiteral("BtnAceptar"));
  aceptar_->setToolTip(QStringLiteral("Aceptar los datos y cerrar el diálogo"));
  cancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
  cancelar_->setObjectName(QStringLiteral("BtnCancelar"));
  cancelar_->setToolTip(QStringLiteral("Rechazar los datos y cerrar el diálogo"));
  fila->addWidget(aceptar_);
  fila->addWidget(cancelar_);
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    if (editor_.Aceptar()) accept();
  });
  connect(cancelar_, &QPushButton::clicked, this, [this] {
    if (editor_.Cancelar()) reject();
  });
}

void TVentanaEditor::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    if (editor_.Escape()) reject();
    return;
  }
  tFormBase::keyPressEvent(evento);
}

void TVentanaEditor::closeEvent(QCloseEvent* evento) {
  editor_.Cerrar();
  tFormBase::closeEvent(evento);
}

}  // namespace catalogos::forms
