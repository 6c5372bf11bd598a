// TFormMoverRepuVehi, "Mover Repuestos": moves the selected part row to the
// vehicle chosen by plate or unit code.
#pragma once

#include "app/vehicles/repu_matri.h"
#include "common/form_base.h"

class QComboBox;
class QPushButton;

namespace vehicles {

class TFormMoverRepuVehi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormMoverRepuVehi(TMoverRepuVehi& mover, QWidget* owner = nullptr);

  QComboBox* Matricula() const { return matricula_; }
  QComboBox* CodUnidad() const { return cod_unidad_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();
  void EliminarFiltro();

 private:
  void Llenar();
  void Actualizar();

  TMoverRepuVehi& mover_;
  QComboBox* matricula_ = nullptr;
  QComboBox* cod_unidad_ = nullptr;
  QPushButton* quitar_matricula_ = nullptr;
  QPushButton* quitar_codigo_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

}  // namespace vehicles
