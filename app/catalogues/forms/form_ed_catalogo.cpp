/*
 * Builds a catalogue editor from the controller's field list, with one line edit per field. Typed
 * text goes to the controller at once, and Refrescar then brings back its texts and button states.
 * FormShow must run before use, since the constructor leaves the edits empty.
 */
#include "app/catalogues/forms/form_ed_catalogo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "app/catalogues/editor_equipos_epi.h"

namespace catalogos::forms {

TFormEdCatalogo::TFormEdCatalogo(TEditorCatalogo& editor, QWidget* owner) : TVentanaEditor(editor, owner) {
  setObjectName(QStringLiteral("TFormEdCatalogo"));
  auto* raiz = new QVBoxLayout(this);
  auto* datos = new QWidget(this);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  auto* formulario = new QFormLayout(datos);
  for (const std::string& campo : editor_.Definicion().campos) {
    auto* edit = new QLineEdit(datos);
    edit->setObjectName(QString::fromStdString(campo));
    // The label comes from the table's field when the table is open and has it; otherwise the raw
    // field name is shown.
    const engine::TField* f = editor_.Tabla().Active() ? editor_.Tabla().FindField(campo) : nullptr;
    const QString etiqueta =
        f != nullptr ? QString::fromStdString(f->DisplayLabel()) : QString::fromStdString(campo);
    formulario->addRow(etiqueta, edit);
    edits_[campo] = edit;
    // textEdited fires only for user typing, so the setText calls in Refrescar do not come back
    // here.
    connect(edit, &QLineEdit::textEdited, this, [this, campo](const QString& texto) {
      editor_.FijarTexto(campo, texto);
      Refrescar();
    });
  }
  raiz->addWidget(datos);
  if (dynamic_cast<TEditorEquiposEpi*>(&editor_) != nullptr) {
    // Made first: the keyboard reaches it before Aceptar.
    continuar_ = new QPushButton(QStringLiteral("&Continuar"), this);
    continuar_->setObjectName(QStringLiteral("BtnContinuar"));
    connect(continuar_, &QPushButton::clicked, this, [this] {
      // The cast holds because this button is created only after the dynamic_cast above succeeds.
      static_cast<TEditorEquiposEpi&>(editor_).Continuar();
      Refrescar();
    });
  }
  QHBoxLayout* botones = CrearBotones(*raiz);
  if (continuar_ != nullptr) botones->insertWidget(0, continuar_);
}

QLineEdit* TFormEdCatalogo::Edit(const std::string& campo) const {
  const auto it = edits_.find(campo);
  return it == edits_.end() ? nullptr : it->second;
}

void TFormEdCatalogo::FormShow() {
  setWindowTitle(editor_.Titulo());
  for (auto& [campo, edit] : edits_) {
    edit->setText(editor_.Texto(campo));
    edit->setEnabled(editor_.DatosHabilitados());
  }
  Refrescar();
}

void TFormEdCatalogo::Refrescar() {
  aceptar_->setEnabled(editor_.AceptarHabilitado());
  if (continuar_ != nullptr) continuar_->setEnabled(static_cast<TEditorEquiposEpi&>(editor_).ContinuarHabilitado());
  for (auto& [campo, edit] : edits_) {
    // The focused edit is skipped, so its text and cursor are not disturbed during typing.
    if (!edit->hasFocus()) edit->setText(editor_.Texto(campo));
  }
}

}  // namespace catalogos::forms
