/*
 * Puts the editor in charge of leaving the window. The buttons and Escape ask it first and close
 * the dialog only when it answers true, while a close event merely informs it before the base
 * class carries on.
 */
#include "app/catalogues/forms/ventana_editor.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "app/lists/forms/controles_ventana.h"

namespace catalogos::forms {

QHBoxLayout* TVentanaEditor::CrearBotones(QBoxLayout& raiz) {
  const app::lists::TBotonesDialogo pie = app::lists::CrearBotonesDialogo(*this, raiz, false, true, false);
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    if (editor_.Aceptar()) accept();
  });
  connect(cancelar_, &QPushButton::clicked, this, [this] {
    if (editor_.Cancelar()) reject();
  });
  return pie.fila;
}

void TVentanaEditor::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    if (editor_.Escape()) reject();
    // The base handler does not see Escape, so a refusal by the editor leaves the window open.
    return;
  }
  tFormBase::keyPressEvent(evento);
}

void TVentanaEditor::closeEvent(QCloseEvent* evento) {
  editor_.Cerrar();
  tFormBase::closeEvent(evento);
}

}  // namespace catalogos::forms
