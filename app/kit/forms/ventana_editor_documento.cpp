#include "app/kit/forms/ventana_editor_documento.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace kit {

TVentanaEditorDocumento::TVentanaEditorDocumento(QWidget* owner) : tFormBase(owner) {}

void TVentanaEditorDocumento::AnadirBotones(QBoxLayout* raiz, bool defecto) {
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  aceptar_ = new QPushButton("&Aceptar");
  aceptar_->setObjectName("BtnAceptar");
  aceptar_->setToolTip("Aceptar los datos y cerrar el diálogo");
  if (defecto) aceptar_->setDefault(true);
  cancelar_ = new QPushButton("&Cancelar");
  cancelar_->setObjectName("BtnCancelar");
  cancelar_->setToolTip("Rechazar los datos y cerrar el diálogo");
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar_);
  raiz->addLayout(botones);
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    LeerControles();
    if (EditorDocumento().Aceptar()) accept();
  });
  connect(cancelar_, &QPushButton::clicked, this, [this] {
    if (!EditorDocumento().Cancelar()) return;
    resuelto_ = true;
    reject();
  });
}

void TVentanaEditorDocumento::ActualizarBotonAceptar() {
  if (aceptar_ != nullptr) aceptar_->setEnabled(AceptarHabilitado());
}

void TVentanaEditorDocumento::done(int resultado) {
  // Closed another way (the window's close button): the staged lines are
  // undone as Cancel does, after its question; No keeps the editor open.
  if (resultado != QDialog::Accepted && !resuelto_ && !EditorDocumento().Aceptado()) {
    if (!EditorDocumento().Cancelar()) return;
  }
  resuelto_ = true;
  tFormBase::done(resultado);
}

void TVentanaEditorDocumento::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    if (EditorDocumento().Escape()) {
      resuelto_ = true;
      reject();
    }
    return;
  }
  tFormBase::keyPressEvent(evento);
}

}  // namespace kit
