// What the vehicle catalogue list windows share: the list keys (Ins adds,
// Supr deletes, Enter edits) and, for the owners and service companies,
// the window itself: a toolbar of buttons with the record count at its
// right, the grid over the catalogue's table (a double click edits) and
// below it, behind a splitter, the notes of the current row, read-only.
// The grid's column layout is kept per workstation (ConfigGrid): a column
// moved with the modify right saves the layout, without it the user is
// told and nothing is saved.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "app/lists/forms/ventana_lista.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/lists/forms/disposicion_rejilla.h"
#include "common/form_base.h"
#include "engine/sql/datasets/data_source.h"
#include "platform/grid/grid_columns.h"

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

namespace platform::grid {
class TDBGrid;
}

namespace vehicles::forms {

// The list keys (Insert, Delete, Enter) are the catalogue lists' own.
using app::lists::TeclaDeLista;

struct TBotonLista {
  QString texto;
  QString nombre;
  QString pista;
};

class TFormListaFicha : public common::tFormBase {
  Q_OBJECT

 public:
  // `botones`: add, edit, delete and print first, then any others; the last
  // one closes the window.
  TFormListaFicha(const calc::CalcContext& ctx, catalogos::TListaCatalogo& lista,
                  const std::vector<TBotonLista>& botones,
                  const QString& contador, const QString& grid, std::vector<platform::grid::TGridColumn> columnas,
                  QWidget* owner);
  ~TFormListaFicha() override;

  platform::grid::TDBGrid* Grid() const { return grid_; }
  QPushButton* BtnAnadir() const { return botones_[0]; }
  QPushButton* BtnEditar() const { return botones_[1]; }
  QPushButton* BtnEliminar() const { return botones_[2]; }
  QPushButton* BtnImprimir() const { return botones_[3]; }
  QPlainTextEdit* MemoNotas() const { return memo_notas_; }
  app::lists::TDisposicionRejilla& Disposicion() const { return *disposicion_; }

  virtual void Anadir();
  virtual void Editar();
  virtual void Eliminar();
  virtual void Imprimir() = 0;
  // The column chooser of the grid (its saved layout laid out again when it
  // was accepted); true when accepted.
  bool OcultarVisualizarColumnas();

 protected:
  // Enables the actions as the list says, shows the count and the notes.
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;
  virtual void MostrarEditor(catalogos::TEditorCatalogo& editor) = 0;
  void MuestraNumRegistros();
  void MostrarNotas();
  QPushButton* Boton(std::size_t i) const { return botones_.at(i); }
  QLabel* Contador() const { return contador_; }
  QSplitter* Divisor() const { return divisor_; }
  // The grid's pop-up menu: Añadir, Editar, Eliminar, Imprimir (as their
  // buttons) and the column chooser, captioned `texto`, named `objeto`,
  // asked for with the request flag `bandera` ("fConfigGridPropietarios").
  void MenuRejilla(const QString& texto, const QString& objeto, const QString& bandera);

  catalogos::TListaCatalogo& lista_;

 private:
  engine::TDataSource fuente_;
  std::vector<QPushButton*> botones_;
  QLabel* contador_ = nullptr;
  platform::grid::TDBGrid* grid_ = nullptr;
  QSplitter* divisor_ = nullptr;
  QPlainTextEdit* memo_notas_ = nullptr;
  app::lists::TDisposicionRejilla* disposicion_ = nullptr;  // child of the grid
  app::shell::TEstadoPrograma& estado_;
  app::lists::TConexion local_;
  QString bandera_;
};

}  // namespace vehicles::forms
