// The line list of a document's editor page (labour, parts, external work
// ...): one borderless window bound to its list controller; its add, edit
// and delete open the line dialog the module gives, and the document's
// editor re-evaluates its Accept afterwards. Read-only, the same window is
// a page's detail grid of the current document's lines.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "app/kit/lineas.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace app::lists {
class TColumnasLinea;
}  // namespace app::lists

namespace kit {

class TNavegadorLineas;

class TFormLineas : public common::tFormBase {
  Q_OBJECT

 public:
  // The line dialog of the kind for one use (modo 1 add, 2 edit, 3 delete;
  // linea: the current line's CODIGO); true when a line changed.
  using TDialogoLinea = std::function<bool(int modo, int linea)>;
  // The list controller, over the window's page state.
  using TCrearLista = std::function<std::unique_ptr<TListaLineas>(app::lists::TPageState& estado)>;
  // A kind's own toolbar button, after add, edit and delete.
  struct TBotonLista {
    const char* nombre;
    const char* texto;  // UTF-8
    std::function<void()> accion;
  };

  // nombre: the window's name; editor: the document's editor page (the
  // toolbar, the navigator, the totals), else a read-only detail grid.
  TFormLineas(const calc::CalcContext& ctx, const char* nombre, TCrearLista crear, bool editor, TDialogoLinea dialogo,
              std::function<void()> trasDialogo, std::vector<TBotonLista> extras = {}, QWidget* owner = nullptr);
  ~TFormLineas() override;

  void FijarDialogo(TDialogoLinea dialogo) { dialogo_ = std::move(dialogo); }
  // What the kind says when its line dialog raises: the lines are read
  // again and the document's editor re-evaluates its Accept all the same.
  // Without one the error goes on to the caller.
  using TFalloDialogo = std::function<void(std::exception_ptr)>;
  void FijarFallo(TFalloDialogo fallo) { fallo_ = std::move(fallo); }
  TListaLineas& Lista() { return *lista_; }
  QTableWidget* Grid() const { return grid_; }
  // The toolbar's navigator over the lines (null on a detail grid).
  TNavegadorLineas* Navegador() const { return navegador_; }
  // The grid's saved layout and its "Ocultar / Visualizar Columnas".
  app::lists::TColumnasLinea& Columnas() const { return *columnas_; }
  QLabel* Etiqueta(const QString& nombre) const;

  void Anadir();
  void Editar();
  void Eliminar();
  // The page's current document changed.
  void Cambiar(int propietario, int documento);

 protected:
  void FormShow() override;
  // The lines read again and shown.
  void Pintar();
  // The lines the list holds, shown as they are.
  void Mostrar();

 private:
  void Construir(const char* ventana, bool editor, const std::vector<TBotonLista>& extras);
  int LineaActual() const;
  void Abrir(int modo);

  calc::CalcContext ctx_;
  app::lists::TPageState estado_;
  std::unique_ptr<TListaLineas> lista_;
  TDialogoLinea dialogo_;
  TFalloDialogo fallo_;
  std::function<void()> tras_dialogo_;
  QTableWidget* grid_ = nullptr;
  TNavegadorLineas* navegador_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  app::lists::TColumnasLinea* columnas_ = nullptr;
  // A page's read-only detail grid (not a document editor's lines), and
  // whether its lines are still to be read for the document last given.
  bool detalle_ = false;
  bool pendiente_ = true;
};

}  // namespace kit
