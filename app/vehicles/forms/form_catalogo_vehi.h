// TFormCatalogoVehi: the list window of brands ("Marcas"), vehicle
// locations and vehicle types, and of the machines' brands, types,
// locations and maintenance tasks: the record counter, the one-column grid
// (a double click or Enter edits), "Añadir" (Ins), "Editar", "Eliminar"
// (Supr) and "Salir" (brands, machine types) or "Cerrar", enabled as the
// list says. The editors are the catalogue editor window with the
// catalogue's own label.
#pragma once

#include <QString>

#include "app/vehicles/catalogos_vehiculos.h"
#include "common/form_base.h"
#include "engine/sql/datasets/data_source.h"

class QLabel;
class QPushButton;

namespace platform::grid {
class TDBGrid;
}

namespace vehicles::forms {

// The label of a catalogue's one edit ("Marca", "Modelo",
// "Localización del Vehículo", "Tipo de Vehículo", "Equipo", "Tarea"...).
QString EtiquetaCatalogoVehi(TCatalogoVehi catalogo);
// Shows the editor window of a vehicle catalogue modally; its result.
int MostrarEditorCatalogoVehi(catalogos::TEditorCatalogo& editor, TCatalogoVehi catalogo, QWidget* owner);

class TFormCatalogoVehi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormCatalogoVehi(TListaCatalogoVehi& lista, QWidget* owner = nullptr);
  ~TFormCatalogoVehi() override;

  platform::grid::TDBGrid* Grid() const { return grid_; }
  QPushButton* BtnAnadir() const { return anadir_; }
  QPushButton* BtnEditar() const { return editar_; }
  QPushButton* BtnEliminar() const { return eliminar_; }
  QLabel* PnlNumReg() const { return num_reg_; }

  void Anadir();
  void Editar();
  void Eliminar();

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void MostrarEditor(catalogos::TEditorCatalogo& editor);

  TListaCatalogoVehi& lista_;
  engine::TDataSource fuente_;
  platform::grid::TDBGrid* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPushButton* anadir_ = nullptr;
  QPushButton* editar_ = nullptr;
  QPushButton* eliminar_ = nullptr;
};

}  // namespace vehicles::forms
