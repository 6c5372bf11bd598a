// TFormFiltroMatriculas, "Criterios de filtrado": the vehicle filter
// dialog, 524 x 330, over TFiltroVehiDialogo. Accept saves and applies the
// filter and closes with OK; Cancel closes changing nothing.
#pragma once

#include <memory>

#include "app/calc/calc_context.h"
#include "app/vehicles/filtro_vehiculos_dialogo.h"
#include "common/form_base.h"

class QPushButton;

namespace engine {
class TDataSet;
}

namespace vehicles::forms {

class TControlesFiltroVehi;

class TFormFiltroMatriculas : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroMatriculas(const calc::CalcContext& ctx, engine::TDataSet* matriculas, QWidget* owner = nullptr,
                        TDestinoFiltroVehi destino = TDestinoFiltroVehi::Vehiculos);
  ~TFormFiltroMatriculas() override;

  TFiltroVehiDialogo& Dialogo() { return dialogo_; }
  TControlesFiltroVehi& Controles() { return *controles_; }
  QPushButton* BtnAceptar = nullptr;
  QPushButton* BtnCancelar = nullptr;

 protected:
  void FormShow() override;

 private:
  TFiltroVehiDialogo dialogo_;
  TControlesFiltroVehi* controles_ = nullptr;
};

// Shows the dialog modally; true when it was accepted.
bool AbrirFiltroVehiculos(const calc::CalcContext& ctx, engine::TDataSet* matriculas, QWidget* owner = nullptr);
// The archived-vehicle filter of the history screens (the main window's
// "Filtro" of their vehicle lists); true when it was accepted.
bool AbrirFiltroHistoVehiculos(const calc::CalcContext& ctx, QWidget* owner = nullptr);

}  // namespace vehicles::forms
