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
#include "app/catalogues/forms/ventana_editor.h"

class QLineEdit;
class QPushButton;

namespace catalogos::forms {

class TFormEdCatalogo : public TVentanaEditor {
  Q_OBJECT

 public:
  explicit TFormEdCatalogo(TEditorCatalogo& editor, QWidget* owner = nullptr);

  QLineEdit* Edit(const std::string& campo) const;
  QPushButton* BtnContinuar() const { return continuar_; }

 protected:
  void FormShow() override;

 private:
  void Refrescar();

  std::map<std::string, QLineEdit*> edits_;
  QPushButton* continuar_ = nullptr;
};

}  // namespace catalogos::forms
