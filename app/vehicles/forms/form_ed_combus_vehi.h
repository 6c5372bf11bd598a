// TFormEdCombusVehi, "Editar Combustible": the fuel-line editor's window
// over its controller (the caption says adding or editing).
#pragma once

#include "app/vehicles/combus_vehi.h"
#include "common/form_base.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vehicles {

class TFormEdCombusVehi : public common::tFormBase {
  Q_OBJECT

 public:
  // The dialog keeps a reference to edicion, which must outlive it. Changes reach edicion at once,
  // so cancelling does not undo them there.
  TFormEdCombusVehi(const calc::CalcContext& ctx, TEdicionCombusVehi& edicion, QWidget* owner = nullptr);

  QLineEdit* Orden() const { return orden_; }
  QComboBox* Combustible() const { return combus_; }
  QComboBox* Deposito() const { return deposito_; }
  QRadioButton* PropioSi() const { return propio_si_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  // The whole SI/NO group, hidden unless the vehicle is a trailer.
  QGroupBox* UsaCombustible() const { return usa_; }
  void Aceptar();

 private:
  // To be called after each change to ed_, as the enabled states and Accept are worked out only
  // here.
  void Actualizar();

  TEdicionCombusVehi& ed_;
  QLabel* tipo_vehi_ = nullptr;
  QGroupBox* usa_ = nullptr;
  QRadioButton* usa_si_ = nullptr;
  QLineEdit* orden_ = nullptr;
  QComboBox* combus_ = nullptr;
  QRadioButton* propio_si_ = nullptr;
  QRadioButton* propio_no_ = nullptr;
  QComboBox* deposito_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  // True while the constructor fills the controls; Actualizar then returns without doing anything.
  bool llenando_ = false;
};

}  // namespace vehicles
