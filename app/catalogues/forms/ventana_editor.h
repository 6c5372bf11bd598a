// What every editor window of a catalogue row (and of a person) shares:
// Escape asks the editor whether the window closes, and closing the window
// drops whatever the editor left unposted; "&Aceptar" closes the window
// when the editor accepted, "&Cancelar" when the editor lets it go.
#pragma once

#include "app/catalogues/editor_catalogo.h"
#include "common/form_base.h"

class QBoxLayout;
class QHBoxLayout;
class QPushButton;

namespace catalogos::forms {

class TVentanaEditor : public common::tFormBase {
  Q_OBJECT

 public:
  TVentanaEditor(TEditorCatalogo& editor, QWidget* owner) : tFormBase(owner), editor_(editor) {}

  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }

 protected:
  // The dialog's foot under `raiz`: "&Aceptar" and "&Cancelar" (BtnAceptar,
  // BtnCancelar) at the right, wired to the editor. Returns the foot's row.
  QHBoxLayout* CrearBotones(QBoxLayout& raiz);
  void keyPressEvent(QKeyEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

  TEditorCatalogo& editor_;
  QPushButton* aceptar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
};

}  // namespace catalogos::forms
