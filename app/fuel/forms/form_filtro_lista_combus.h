// TFormFiltroListaCombus ("Criterios de filtrado"), behind "Imprimir" of
// the vehicle fuel page and of the fuel history: the vehicles (the
// selected one or all those of the vehicle filter), with or without their
// equipment's fuel, dates, tank, pump, payment method, fuel and driver,
// and the kind of listing. "&Aceptar" (on once the vehicles are chosen)
// stages the lines and shows the report, and the dialog stays open for
// another; "&Limpiar" clears every criterion and choice.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/fuel/informe_lista_combus.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::report {
class Report;
}

namespace fuel {

class TFormFiltroListaCombus : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroListaCombus(const calc::CalcContext& ctx, int vehiculo, app::shell::TFiltroVehiculos vehiculos,
                         bool historico = false, QWidget* owner = nullptr);
  const TCriteriosListaCombus& Criterios() const { return criterios_; }
  QLineEdit* MeDel() const { return del_; }
  QLineEdit* MeAl() const { return al_; }
  QComboBox* Combo(const char* nombre) const;
  QRadioButton* VehiSele(int item) const { return vehi_sele_[item]; }
  QRadioButton* ConSinEqui(int item) const { return con_equi_[item]; }
  QRadioButton* TipoListado(int item) const { return listado_[item]; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();
  void Limpiar();
  // Test seam: shows the report in place of the preview.
  std::function<void(platform::report::Report&)> MostrarInforme;

 private:
  void Actualizar();

  calc::CalcContext ctx_;
  int vehiculo_;
  app::shell::TFiltroVehiculos vehiculos_;
  bool historico_;
  TCriteriosListaCombus criterios_;
  QLineEdit* del_ = nullptr;
  QLineEdit* al_ = nullptr;
  QRadioButton* vehi_sele_[2] = {};
  QRadioButton* con_equi_[2] = {};
  QRadioButton* listado_[5] = {};
  QButtonGroup* grupos_[3] = {};
  QPushButton* aceptar_ = nullptr;
};

}  // namespace fuel
