/*
 * Ties the edit window of a multi-field catalogue row to the controller it receives by reference,
 * which must outlive it. FormShow copies the controller's texts into the boxes; each change by the
 * user goes back through FijarTexto, and Refrescar then asks again whether Accept may be enabled.
 * The buttons and Escape close the window only when the controller's own method returns true, so a
 * refusal leaves it open with the text intact.
 */
#include "app/vehicles/forms/form_catalogo_vehi_ficha.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/lists/forms/controles_ventana.h"
#include "app/vehicles/catalogos_vehi_editor.h"
#include "app/vehicles/empresas_servicio.h"

namespace vehicles::forms {

TFormEdFichaVehi::TFormEdFichaVehi(catalogos::TEditorCatalogo& editor, const std::vector<TCampoFicha>& campos,
                                   const TCampoFicha& notas, QWidget* owner)
    : tFormBase(owner), editor_(editor), campo_notas_(notas.campo) {
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  auto* formulario = new QFormLayout(datos);
  for (const TCampoFicha& c : campos) {
    auto* edit = new QLineEdit(datos);
    edit->setObjectName(c.objeto);
    // The box holds no more than the field does (the editor refuses more).
    if (const int largo = LargoCampo(editor_.Tabla(), c.campo); largo > 0) edit->setMaxLength(largo);
    formulario->addRow(c.etiqueta, edit);
    edits_[c.campo] = edit;
    // textEdited fires for typing but not for setText, so loading the boxes in FormShow writes
    // nothing back. The field name is captured by value because `c` is gone when the signal
    // arrives.
    connect(edit, &QLineEdit::textEdited, this, [this, campo = c.campo](const QString& texto) {
      editor_.FijarTexto(campo, texto);
      Refrescar();
    });
  }
  notas_ = new QPlainTextEdit(datos);
  notas_->setObjectName(notas.objeto);
  // The memo receives its keys before the form does, so Enter pressed in it can only be caught
  // with a filter.
  notas_->installEventFilter(this);
  formulario->addRow(notas.etiqueta, notas_);
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    // Unlike textEdited, textChanged also fires for setPlainText; without this flag FormShow would
    // send the loaded notes back as a user's change.
    if (cargando_) return;
    editor_.FijarTexto(campo_notas_, notas_->toPlainText());
    Refrescar();
  });
  raiz->addWidget(datos);
  const auto pie = app::lists::CrearBotonesDialogo(*this, *raiz, false, true, false);
  aceptar_ = pie.aceptar;
  cancelar_ = pie.cancelar;
  // The form handles Enter itself.
  aceptar_->setAutoDefault(false);
  cancelar_->setAutoDefault(false);
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    if (editor_.Aceptar()) accept();
  });
  connect(cancelar_, &QPushButton::clicked, this, [this] {
    if (editor_.Cancelar()) reject();
  });
}

// Null for an unknown name, and also for the notes field, which is not kept in the map.
QLineEdit* TFormEdFichaVehi::Edit(const std::string& campo) const {
  const auto it = edits_.find(campo);
  return it == edits_.end() ? nullptr : it->second;
}

void TFormEdFichaVehi::FormShow() {
  setWindowTitle(editor_.Titulo());
  cargando_ = true;
  for (auto& [campo, edit] : edits_) {
    edit->setText(editor_.Texto(campo));
    edit->setEnabled(editor_.DatosHabilitados());
  }
  notas_->setPlainText(editor_.Texto(campo_notas_));
  notas_->setEnabled(editor_.DatosHabilitados());
  cargando_ = false;
  Refrescar();
  if (editor_.DatosHabilitados() && !edits_.empty()) {
    edits_.begin()->second->setFocus();
  } else {
    cancelar_->setFocus();
  }
}

void TFormEdFichaVehi::Refrescar() { aceptar_->setEnabled(editor_.AceptarHabilitado()); }

// Goes through click() so that Enter and the mouse share one handler. True means the click was
// made: if the controller's Aceptar then refuses, the window stays open and the key still counts
// as used.
bool TFormEdFichaVehi::Intro() {
  if (!IntroAcepta(editor_)) return false;
  aceptar_->click();
  return true;
}

bool TFormEdFichaVehi::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == notas_ && evento->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && Intro()) return true;
  }
  return tFormBase::eventFilter(objeto, evento);
}

// Escape and Enter stop here: QDialog's own handling of Escape would reject without asking the
// controller.
void TFormEdFichaVehi::keyPressEvent(QKeyEvent* evento) {
  switch (evento->key()) {
    case Qt::Key_Escape:
      if (editor_.Escape()) reject();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Intro();
      return;
    default:
      tFormBase::keyPressEvent(evento);
  }
}

void TFormEdFichaVehi::closeEvent(QCloseEvent* evento) {
  editor_.Cerrar();
  tFormBase::closeEvent(evento);
}

}  // namespace vehicles::forms
