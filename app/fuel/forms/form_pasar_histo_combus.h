// TFormPasarDatosHistoCombusVehi, "Criterios de filtrado" of "Pasar datos
// al Histórico" of the fuel page: dates, own tank, outside pump, payment
// method and fuel, the vehicles (the selected one or all of the filter) and
// the fuels (the selected one or all). Aceptar moves through the history
// rules and leaves the dialog open; "&Limpiar" clears the criteria and the
// choices.
#pragma once

#include "app/fuel/historico_combus.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fuel {

class TFormPasarDatosHistoCombusVehi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormPasarDatosHistoCombusVehi(const calc::CalcContext& ctx, int vehiculo, app::shell::TFiltroVehiculos filtro,
                                 QWidget* owner = nullptr);
  QRadioButton* VehiSele(int item) const { return vehi_sele_[item]; }
  QRadioButton* CombusSele(int item) const { return combus_sele_[item]; }
  QLineEdit* MeAl() const { return al_; }
  QComboBox* CbDeposito() const { return deposito_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  // True once a move ran (the page refreshes).
  bool Aceptado() const { return aceptado_; }
  void Aceptar();
  void Limpiar();

 private:
  calc::CalcContext ctx_;
  int vehiculo_;
  app::shell::TFiltroVehiculos filtro_;
  TFiltroCombusVehi criterios_;
  QButtonGroup* grupo_vehi_ = nullptr;
  QButtonGroup* grupo_combus_ = nullptr;
  QRadioButton* vehi_sele_[2] = {};
  QRadioButton* combus_sele_[2] = {};
  QLineEdit *del_ = nullptr, *al_ = nullptr;
  QComboBox *deposito_ = nullptr, *surtidor_ = nullptr, *forma_pago_ = nullptr, *combustible_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  bool aceptado_ = false;
};

}  // namespace fuel
