// TFormFiltroRetornaHistoCombus, "Opciones de Filtro" of "Restaurar en Bd
// Original" of the fuel history: the return criteria (dates, own tank,
// outside pump, payment method, fuel, refuelled by), shown as kept from the
// last opening, and the vehicles (the selected archived one or all).
// Aceptar returns and leaves the dialog open.
#pragma once

#include "app/calc/calc_context.h"
#include "app/fuel/filtro_combus_vehi.h"
#include "common/form_base.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace fuel {

class TFormFiltroRetornaHistoCombus : public common::tFormBase {
  Q_OBJECT

 public:
  // `criterios` (the history screen's, kept between openings) is edited in
  // place; `pantalla`: the screen's own criteria.
  TFormFiltroRetornaHistoCombus(const calc::CalcContext& ctx, int vehiculo, TFiltroCombusVehi& criterios,
                                TFiltroCombusVehi pantalla, QWidget* owner = nullptr);
  QRadioButton* VehiSele(int item) const { return vehi_sele_[item]; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  // True once a return ran (the screen refreshes).
  bool Aceptado() const { return aceptado_; }
  void Aceptar();

 private:
  calc::CalcContext ctx_;
  int vehiculo_;
  TFiltroCombusVehi& criterios_;
  TFiltroCombusVehi pantalla_;
  QButtonGroup* grupo_vehi_ = nullptr;
  QRadioButton* vehi_sele_[2] = {};
  QPushButton* aceptar_ = nullptr;
  bool aceptado_ = false;
};

}  // namespace fuel
