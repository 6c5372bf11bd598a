// The window of a vehicle's document page bound to its page controller
// (`TPagina`, a kit::TPaginaDocumentos built over the window's page state,
// with Mostrar, Refrescar, ClicTitulo, MostrarDatos and QuitarFiltro):
// - the page state named after the window and the controller made over it;
// - the list grid: a title click sorts by the column's field, a double click
//   edits, a move shows the chosen document;
// - add, edit and delete open the module's editor in that mode (add without
//   a document, the rights asked first) and repaint the page after it, as
//   a modal dialog of the page does (`Dialogo`); an editor that changed
//   nothing may say so (`SinCambios`) and the list is not read again;
// - at each show the page is shown for the vehicle the main window has
//   selected.
// The module builds the rest (toolbar, detail sheets) and paints.
#pragma once

#include <QHeaderView>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "app/calc/calc_context.h"
#include "app/kit/forms/ventana_pagina_documento.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"

namespace kit {

template <class TPagina>
class TVentanaPagina : public common::tFormBase {
 public:
  TPagina& Pagina() { return *pagina_; }
  app::lists::TPageState& Estado() { return estado_; }
  QTableWidget* Grid() const { return grid_; }

  void Anadir() {
    if (pagina_->PuedeAnadir()) AbrirEditor(1);
  }
  void Editar() {
    if (pagina_->PuedeEditar()) AbrirEditor(2);
  }
  void Eliminar() {
    if (pagina_->PuedeEliminar()) AbrirEditor(3);
  }
  void EliminarFiltro() {
    pagina_->QuitarFiltro();
    Pintar();
  }

 protected:
  // vehiculo: the vehicle selected in the main window's vehicle list.
  TVentanaPagina(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo, const char* nombre,
                 const QString& titulo, QWidget* owner)
      : tFormBase(owner), ctx_(ctx), ini_(rutaIni), vehiculo_(std::move(vehiculo)), estado_(QString::fromLatin1(nombre)) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    pagina_ = std::make_unique<TPagina>(ctx_, estado_, std::move(rutaIni));
  }
  ~TVentanaPagina() override { estado_.AlCambiar = nullptr; }

  // The list grid; `campos`: each column's field, for the sort.
  QTableWidget* CrearListaPagina(const char* nombre, const QStringList& titulos, std::span<const char* const> campos) {
    grid_ = CrearRejillaLista(nombre, titulos, this);
    QObject::connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, campos](int columna) {
      pagina_->ClicTitulo(QString::fromLatin1(campos[static_cast<std::size_t>(columna)]));
      Pintar();
    });
    QObject::connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Editar(); });
    AlElegirFila(*grid_, *this, pagina_->Filas(), [this](int codigo) {
      pagina_->MostrarDatos(codigo);
      MostrarActual();
      if (estado_.AlCambiar) estado_.AlCambiar();
    });
    return grid_;
  }
  void MostrarPagina() { pagina_->Mostrar(vehiculo_ ? vehiculo_() : 0); }

  virtual void Pintar() = 0;
  // The current document changed: what the window shows of it.
  virtual void MostrarActual() = 0;
  // The module's editor, modal, in `modo` (1 add, 2 edit, 3 delete).
  virtual void AbrirEditorEn(int modo, int documento) = 0;
  // Called from AbrirEditorEn when the editor closed without a change.
  void SinCambios() { refrescar_ = false; }

  // The current row's document (the last one's when no row is current).
  int Fila() const { return CodigoFilaActual(*grid_, pagina_->Filas()); }
  void AbrirEditor(int modo) {
    refrescar_ = true;
    AbrirEditorEn(modo, modo == 1 ? 0 : Fila());
    if (refrescar_) pagina_->Refrescar();
    Pintar();
  }
  template <class TDialogo, class... TArgs>
  void Dialogo(TArgs&&... args) {
    {
      TDialogo dialogo(std::forward<TArgs>(args)...);
      dialogo.ShowModal();
    }
    ctx_.estado->DialogoAceptado = false;
    pagina_->Refrescar();
    Pintar();
  }

  calc::CalcContext ctx_;
  QString ini_;
  std::function<int()> vehiculo_;
  app::lists::TPageState estado_;
  std::unique_ptr<TPagina> pagina_;
  QTableWidget* grid_ = nullptr;

 private:
  bool refrescar_ = true;
};

}  // namespace kit
