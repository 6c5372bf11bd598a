// The window of a document editor (kit::TEditorDocumento): its foot
// ("&Aceptar", "&Cancelar"), and its closing. Accept reads the controls and
// closes when the editor accepted; Cancel, Escape and the window's close
// button undo the staged lines after the editor's question, and "No" keeps
// the window open. A module's window builds its pages and says how it reads
// its controls and when Accept is enabled.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "app/kit/editor_documento.h"
#include "app/kit/forms/campos_editor.h"
#include "common/form_base.h"

class QBoxLayout;
class QFormLayout;
class QHBoxLayout;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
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
  // Reads the bound controls (campos_) into the editor's working values.
  virtual void LeerControles() { campos_.Leer(); }
  virtual bool AceptarHabilitado() const = 0;

  // The window's layout: the page control (named `paginas`) and the data
  // page (named `datos`, not yet a tab), its columns in `filas`, the first
  // a form (`campos`).
  struct TPaginasEditor {
    QVBoxLayout* raiz;
    QTabWidget* paginas;
    QWidget* datos;
    QHBoxLayout* filas;
    QFormLayout* campos = nullptr;
  };
  TPaginasEditor CrearPaginas(const char* paginas, const char* datos);
  // A text field of the data page: typing reads the controls and updates
  // Accept.
  QLineEdit* EditDatos(QFormLayout* campos, const char* nombre, const char* etiqueta);
  // A number field of the data page (kilometres, hours), without sign,
  // whole or with `decimales`.
  QLineEdit* EditNumeroDatos(QFormLayout* campos, const char* nombre, const char* etiqueta,
                             bool decimales = false);
  // The same text field, placed by the caller.
  QLineEdit* EditSuelto(const char* nombre);
  // A notes box: typing reads the controls and updates Accept, painting
  // (pintando_) does not.
  QPlainTextEdit* MemoDatos(const char* nombre);
  // The line lists' pages, each an empty page named and titled as given,
  // added to `paginas` in order.
  std::vector<QWidget*> HojasLineas(QTabWidget* paginas,
                                    std::initializer_list<std::pair<const char*, const char*>> hojas);

  // The line lists of the pages `hojas`, made once: `crear(i, tras, hoja)`
  // makes page i's list (`tras` runs after a line changed); each is
  // embedded in its page and, with `refrescar`, painted at once (a modal
  // run or a picture of the window sees the lines before the page shows).
  template <class TLista, std::size_t N, class FCrear>
  void CrearListas(std::array<TLista*, N>& listas, const std::vector<QWidget*>& hojas, FCrear crear,
                   bool refrescar = false) {
    if (listas[0] != nullptr) return;
    for (std::size_t i = 0; i < N; ++i) {
      listas[i] = crear(
          i, [this] { ActualizarBotonAceptar(); }, hojas[i]);
      listas[i]->IncrustarEn(hojas[i]);
      if (refrescar) listas[i]->Refrescar();
    }
  }

  // The foot's buttons, right-aligned, added to `raiz`; `defecto`: Accept
  // is the default button.
  void AnadirBotones(QBoxLayout* raiz, bool defecto = false);
  void ActualizarBotonAceptar();

  void keyPressEvent(QKeyEvent* evento) override;
  void done(int resultado) override;

  // Cancel or Escape already undid (or kept) the staged lines.
  bool resuelto_ = false;
  // The window is writing the editor's values into its controls.
  bool pintando_ = false;
  // The data page's controls bound to the editor's working values.
  TCamposEditor campos_;

 private:
  QPushButton* aceptar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
};

// The window of one editor type: it makes the editor (the context, then
// the editor's own arguments: mode, owner, document ...) and takes
// Accept's enable rule from it.
template <class TEditor>
class TVentanaEditor : public TVentanaEditorDocumento {
 public:
  TEditor& Editor() { return *editor_; }

 protected:
  template <class... TArgumentos>
  TVentanaEditor(const calc::CalcContext& ctx, QWidget* owner, TArgumentos&&... argumentos)
      : TVentanaEditorDocumento(owner),
        ctx_(ctx),
        editor_(std::make_unique<TEditor>(ctx, std::forward<TArgumentos>(argumentos)...)) {}

  TEditorDocumento& EditorDocumento() override { return *editor_; }
  bool AceptarHabilitado() const override { return editor_->AceptarHabilitado(); }

  // The show step: the dialog not accepted yet, the editor shown, its title
  // on the window and the data panels (named) enabled unless it deletes.
  void MostrarEditor(std::initializer_list<const char*> paneles) {
    ctx_.estado->DialogoAceptado = false;
    editor_->Mostrar();
    setWindowTitle(editor_->Titulo());
    for (const char* panel : paneles) findChild<QWidget*>(panel)->setEnabled(editor_->DatosHabilitados());
  }

  calc::CalcContext ctx_;
  std::unique_ptr<TEditor> editor_;
};

}  // namespace kit
