// The line lists on the pages of the maintenance record editor
// (TFormHorasRepMantto "Horas Trabajo", TFormRepuMantto "Materiales",
// TFormTrabExtMantto "Trabajos Externos"): one borderless window per page,
// bound to its list controller; its add, edit and delete open the line
// dialog of the kind (labour, the shared material-line editor, external
// work) and the record editor re-evaluates its Accept afterwards.
#pragma once

#include <functional>
#include <memory>

#include "app/kit/forms/navegador_lineas.h"
#include "app/lists/estado_pagina.h"
#include "app/maintenance/lineas_mantto.h"
#include "common/form_base.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace app::lists {
class TColumnasLinea;
}  // namespace app::lists

namespace mantto {

using kit::TNavegadorLineas;

class TFormLineasMantto : public common::tFormBase {
  Q_OBJECT

 public:
  // The line dialog of the kind for one use (modo 1 add, 2 edit, 3 delete;
  // linea: the current line's CODIGO); true when a line changed.
  using TDialogoLinea = std::function<bool(int modo, int linea)>;

  TFormLineasMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, TTipoLineasMantto tipo,
                    QString rutaIni, TDialogoLinea dialogo, std::function<void()> trasDialogo,
                    QWidget* owner = nullptr);
  // The maintenance page's read-only detail grid of the current record.
  TFormLineasMantto(const calc::CalcContext& ctx, int vehiculo, int registro, TTipoLineasMantto tipo, QString rutaIni,
                    QWidget* owner = nullptr);
  ~TFormLineasMantto() override;

  void FijarDialogo(TDialogoLinea dialogo) { dialogo_ = std::move(dialogo); }
  TListaLineasMantto& Lista() { return *lista_; }
  QTableWidget* Grid() const { return grid_; }
  // The toolbar's navigator over the lines (the editor's lists; null on
  // the maintenance page's detail grid).
  TNavegadorLineas* Navegador() const { return navegador_; }
  // The grid's saved layout and its "Ocultar / Visualizar Columnas".
  app::lists::TColumnasLinea& Columnas() const { return *columnas_; }
  QLabel* Etiqueta(const QString& nombre) const;

  void Anadir();
  void Editar();
  void Eliminar();
  // The labour list's "Filtro" and "Eliminar Filtro" (the persons offered
  // as operators).
  void Filtro();
  void EliminarFiltro();
  // The page's current record changed.
  void Cambiar(int vehiculo, int registro);

 protected:
  void FormShow() override;

 private:
  void Construir(bool editor);
  void Pintar();
  int LineaActual() const;
  void Abrir(int modo);

  calc::CalcContext ctx_;
  app::lists::TPageState estado_;
  std::unique_ptr<TListaLineasMantto> lista_;
  TDialogoLinea dialogo_;
  std::function<void()> tras_dialogo_;
  QTableWidget* grid_ = nullptr;
  TNavegadorLineas* navegador_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  app::lists::TColumnasLinea* columnas_ = nullptr;
};

// The three lists with their dialogs, for the editor window's pages.
TFormLineasMantto* CrearListaManoObra(const calc::CalcContext& ctx, TEditorMantenimiento& editor,
                                                      QString rutaIni, std::function<void()> trasDialogo,
                                                      QWidget* owner);
TFormLineasMantto* CrearListaMateriales(const calc::CalcContext& ctx, TEditorMantenimiento& editor,
                                                        QString rutaIni, std::function<void()> trasDialogo,
                                                        QWidget* owner);
TFormLineasMantto* CrearListaTrabajoExterno(const calc::CalcContext& ctx,
                                                            TEditorMantenimiento& editor, QString rutaIni,
                                                            std::function<void()> trasDialogo, QWidget* owner);

}  // namespace mantto
