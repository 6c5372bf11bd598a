// TFormEdFichaVehi: the editor window of a catalogue row with several
// fields and notes (owners, service companies): an edit per field with its
// label and object name, the notes memo, "&Aceptar" and "&Cancelar". Every
// change goes to the editor controller, which decides the Accept button.
// Enter runs "&Aceptar" only while it is enabled; otherwise the key goes
// on, so the notes memo gets a new line. Escape asks the controller.
#pragma once

#include <QString>
#include <map>
#include <string>
#include <vector>

#include "app/catalogues/editor_catalogo.h"
#include "common/form_base.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vehicles::forms {

struct TCampoFicha {
  std::string campo;   // "PROPIETARIO"
  QString etiqueta;    // "Propietario"
  QString objeto;      // "EditPropietario"
};

class TFormEdFichaVehi : public common::tFormBase {
  Q_OBJECT

 public:
  // `notas`: the memo's field and object name.
  TFormEdFichaVehi(catalogos::TEditorCatalogo& editor, const std::vector<TCampoFicha>& campos,
                   const TCampoFicha& notas, QWidget* owner = nullptr);

  QLineEdit* Edit(const std::string& campo) const;
  QPlainTextEdit* Notas() const { return notas_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }
  // Enter: true when it accepted (the button was enabled).
  bool Intro();

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Refrescar();

  catalogos::TEditorCatalogo& editor_;
  std::map<std::string, QLineEdit*> edits_;
  std::string campo_notas_;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
  bool cargando_ = false;
};

}  // namespace vehicles::forms
