// TFormEdConductorVehi, "Editar Conductor": the driver-line editor's window.
#pragma once

#include "app/vehicles/conductor_vehi.h"
#include "common/form_base.h"

class QComboBox;
class QPushButton;

namespace vehicles {

class TFormEdConductorVehi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdConductorVehi(const calc::CalcContext& ctx, TEdicionConductorVehi& edicion, QWidget* owner = nullptr);

  QComboBox* Conductor() const { return conductor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();

 private:
  // Not owned: the edit session must outlive this window, whose combo handler and Aceptar use it.
  TEdicionConductorVehi& ed_;
  // Null until the constructor creates it as a child of this window, which then deletes it.
  QComboBox* conductor_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

}  // namespace vehicles
