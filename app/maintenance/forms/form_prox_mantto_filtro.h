// TFormFiltroListaProxMantto, "Criterios de filtrado": the next maintenance
// report of the selected vehicle or of every vehicle of the vehicle list's
// filter, with or without the equipment mounted on each. Aceptar is enabled
// once the vehicles are chosen; the dialog stays open after printing.
#pragma once

#include "app/maintenance/forms/barra_mantto.h"
#include "app/maintenance/prox_mantto_vista.h"
#include "common/form_base.h"

class QPushButton;
class QRadioButton;

namespace mantto {

class TFormFiltroListaProxMantto : public common::tFormBase {
  Q_OBJECT

 public:
  // vehiculo: the vehicle selected on the maintenance page.
  TFormFiltroListaProxMantto(const calc::CalcContext& ctx, int vehiculo, QString rutaIni,
                             TMostrarInforme mostrar = {}, QWidget* owner = nullptr);

  const TFiltroListaProxMantto& Criterios() const { return criterios_; }
  QRadioButton* VehiSele(int item) const { return vehi_sele_[item]; }
  QRadioButton* ConSinEqui(int item) const { return con_sin_equi_[item]; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();

 protected:
  void FormShow() override;

 private:
  calc::CalcContext ctx_;
  int vehiculo_;
  QString ini_;
  TMostrarInforme mostrar_;
  TFiltroListaProxMantto criterios_;
  QRadioButton* vehi_sele_[2] = {};
  QRadioButton* con_sin_equi_[2] = {};
  QPushButton* aceptar_ = nullptr;
};

// The view's and the dialog's print: the report previewed, or nothing after
// "No hay datos para listar".
void ImprimirProxManttoVentana(const calc::CalcContext& ctx, bool soloUno, int vehiculo, bool conEquipos,
                               const QString& orden, const TMostrarInforme& mostrar);

}  // namespace mantto
