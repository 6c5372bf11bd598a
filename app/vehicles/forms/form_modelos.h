// TFormModelos "Modelos de Vehículos" (and TFormModelosEqui "Modelos de
// Equipos" over the machines' pair) (565 x 498): the brands grid with its
// add, edit and delete buttons and count on the left, the models of the
// current brand with theirs on the right. Double click or Enter edits the
// row of the grid that has the focus; moving the mouse over a grid gives
// it the focus.
#pragma once

#include "app/vehicles/modelos.h"
#include "common/form_base.h"
#include "engine/sql/datasets/data_source.h"

class QLabel;
class QPushButton;

namespace platform::grid {
class TDBGrid;
}

namespace vehicles::forms {

class TFormModelos : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormModelos(TPantallaModelos& pantalla, QWidget* owner = nullptr);
  ~TFormModelos() override;

  platform::grid::TDBGrid* GridMarcas() const { return grid_marcas_; }
  platform::grid::TDBGrid* GridModelos() const { return grid_modelos_; }
  QPushButton* BtnAnadirMarca() const { return anadir_marca_; }
  QPushButton* BtnAnadirModelo() const { return anadir_modelo_; }
  QLabel* PnlNumRegMarca() const { return num_marcas_; }
  QLabel* PnlNumRegMod() const { return num_modelos_; }

  void AnadirMarca();
  void EditarMarca();
  void EliminarMarca();
  void AnadirModelo();
  void EditarModelo();
  void EliminarModelo();

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void MuestraNumRegistros();

  TPantallaModelos& pantalla_;
  engine::TDataSource fuente_marcas_;
  engine::TDataSource fuente_modelos_;
  platform::grid::TDBGrid* grid_marcas_ = nullptr;
  platform::grid::TDBGrid* grid_modelos_ = nullptr;
  QLabel* num_marcas_ = nullptr;
  QLabel* num_modelos_ = nullptr;
  QPushButton* anadir_marca_ = nullptr;
  QPushButton* editar_marca_ = nullptr;
  QPushButton* eliminar_marca_ = nullptr;
  QPushButton* anadir_modelo_ = nullptr;
  QPushButton* editar_modelo_ = nullptr;
  QPushButton* eliminar_modelo_ = nullptr;
};

}  // namespace vehicles::forms
