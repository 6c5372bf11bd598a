// The window of a document editor (kit::TEditorDocumento): its foot
// ("&Aceptar", "&Cancelar"), and its closing. Accept reads the controls and
// closes when the editor accepted; Cancel, Escape and the window's close
// button undo the staged lines after the editor's question, and "No" keeps
// the window open. A module's window builds its pages and says how it reads
// its controls and when Accept is enabled.
#pragma once

#include "app/kit/editor_documento.h"
#include "common/form_base.h"

class QBoxLayout;
class QFormLayout;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace kit {

class TVentanaEditorDocumento : public common::tFormBase {
  Q_OBJECT

 public:
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }

 protected:
  explicit TVentanaEditorDocumento(QWidget* owner = nullptr);

  // The editor the window shows, and the module's part.
  virtual TEditorDocumento& EditorDocumento() = 0;
  virtual void LeerControles() = 0;
  virtual bool AceptarHabilitado() const = 0;

  // The window's layout: the page control (named `paginas`) and the data
  // page (named `datos`, its fields in rows of `filas`), not yet a tab.
  struct TPaginasEditor {
    QVBoxLayout* raiz;
    QTabWidget* paginas;
    QWidget* datos;
    QHBoxLayout* filas;
  };
  TPaginasEditor CrearPaginas(const char* paginas, const char* datos);
  // A text field of the data page: typing reads the controls and updates
  // Accept.
  QLineEdit* EditDatos(QFormLayout* campos, const char* nombre, const char* etiqueta);

  // The foot's buttons, right-aligned, added to `raiz`; `defecto`: Accept
  // is the default button.
  void AnadirBotones(QBoxLayout* raiz, bool defecto = false);
  void ActualizarBotonAceptar();

  void keyPressEvent(QKeyEvent* evento) override;
  void done(int resultado) override;

  // Cancel or Escape already undid (or kept) the staged lines.
  bool resuelto_ = false;

 private:
  QPushButton* aceptar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
};

}  // namespace kit
