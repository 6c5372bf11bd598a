// TFormCatalogo: the list window of a catalogue: the record counter, the
// grid over the catalogue's table (a double click or Enter edits) and the
// actions "Añadir", "Editar", "Eliminar", "Imprimir" and "Cerrar", enabled
// as the list controller says. Each action opens the editor window bound
// to the editor the controller made.
#pragma once

#include <QString>
#include <memory>

#include "app/catalogues/lista_catalogo.h"
#include "common/form_base.h"
#include "engine/sql/datasets/data_source.h"

class QLabel;
class QPushButton;

namespace platform::grid {
class TDBGrid;
}

namespace catalogos::forms {

class TFormCatalogo : public common::tFormBase {
  Q_OBJECT

 public:
  TFormCatalogo(TListaCatalogo& lista, QWidget* owner = nullptr);
  ~TFormCatalogo() override;

  platform::grid::TDBGrid* Grid() const { return grid_; }
  QPushButton* BtnAnadir() const { return anadir_; }
  QPushButton* BtnEditar() const { return editar_; }
  QPushButton* BtnEliminar() const { return eliminar_; }
  QPushButton* BtnImprimir() const { return imprimir_; }
  QLabel* PnlNumReg() const { return num_reg_; }

  void Anadir();
  void Editar();
  void Eliminar();

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void MostrarEditor(TEditorCatalogo& editor);

  TListaCatalogo& lista_;
  engine::TDataSource fuente_;
  platform::grid::TDBGrid* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPushButton* anadir_ = nullptr;
  QPushButton* editar_ = nullptr;
  QPushButton* eliminar_ = nullptr;
  QPushButton* imprimir_ = nullptr;
};

}  // namespace catalogos::forms
