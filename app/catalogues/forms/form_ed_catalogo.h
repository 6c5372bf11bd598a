// TFormEdCatalogo: the editor window of a catalogue: one
// edit per field the editor remembers, "&Aceptar", "&Cancelar" and, for
// the protective-equipment items, "&Continuar". Every keystroke goes to the
// controller, which decides the Accept button; Escape and the buttons ask
// the controller whether the window closes.
#pragma once

#include <QString>
#include <map>
#include <string>

#include "app/catalogues/editor_catalogo.h"
#include "common/form_base.h"

class QLineEdit;
class QPushButton;

namespace catalogos::forms {

class TFormEdCatalogo : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormEdCatalogo(TEditorCatalogo& editor, QWidget* owner = nullptr);

  QLineEdit* Edit(const std::string& campo) const;
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }
  QPushButton* BtnContinuar() const { return continuar_; }

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Refrescar();

  TEditorCatalogo& editor_;
  std::map<std::string, QLineEdit*> edits_;
  QPushButton* aceptar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
  QPushButton* continuar_ = nullptr;
};

}  // namespace catalogos::forms
