// TFormListadosMatri, "Criterios de filtrado": the vehicle report dialog of
// the vehicles page's "Imprimir". The user picks a report kind, the
// vehicles (the current one or all of the vehicle list's filter) and the
// kind's criteria; "&Aceptar" prints and the dialog stays open for another
// report until "&Cancelar". The rules live in TDialogoListados; the window
// shows its state after every event.
#pragma once

#include <memory>
#include <string>

#include "app/kit/forms/ventana_progreso.h"
#include "app/vehreports/dialogo_listados.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vehreports {

class TFormListadosMatri : public common::tFormBase {
  Q_OBJECT
 public:
  // `vehiculo`: the vehicle list's current vehicle; `indice`: its order.
  TFormListadosMatri(const calc::CalcContext& ctx, int vehiculo, std::string indice,
                     TDialogoListados::TEnlaces enlaces, QWidget* owner = nullptr);
  ~TFormListadosMatri() override;

  TDialogoListados& Dialogo() { return *dialogo_; }

  QButtonGroup *RgTipoListado = nullptr, *RgVehiSele = nullptr, *RgFoto = nullptr, *RgImpuestos = nullptr,
               *RgOrdenar = nullptr;
  QLineEdit *MeDel = nullptr, *MeAl = nullptr, *EditEntre1 = nullptr, *EditEntre2 = nullptr;
  QComboBox *CbTipoIngreso = nullptr, *CbTipoGastoVehi = nullptr, *CbTipoGastoEqui = nullptr,
            *CbTipoCombus = nullptr, *CbProveedor = nullptr;
  QPushButton *BtnEliminaFiltroDel = nullptr, *BtnEliminaFiltroAl = nullptr, *BtnEliminaFiltroTI = nullptr,
              *BtnEliminaFiltroTGV = nullptr, *BtnEliminaFiltroTGE = nullptr, *BtnEliminaFiltroTC = nullptr,
              *BtnEliminaFiltroProveedor = nullptr;
  QPushButton *BtnAceptar = nullptr, *BtnCancelar = nullptr, *BtnLimpiar = nullptr;
  QGroupBox *GbAnosUso = nullptr, *GbTipoIngreso = nullptr, *GbGastos = nullptr;
  QLabel* LblTipoCombus = nullptr;

 protected:
  void FormShow() override;

 private:
  void Mostrar();
  void Aceptar();

  calc::CalcContext ctx_;
  int vehiculo_;
  std::string indice_;
  kit::TVentanaProgreso progreso_;
  std::unique_ptr<TDialogoListados> dialogo_;
  bool mostrando_ = false;
};

}  // namespace vehreports
