// TFormConductorVehi, "Conductores Vehículo": the drivers of the vehicle
// open in the editor (its tab "Conductores").
#pragma once

#include "app/calc/edicion_documento.h"
#include "app/vehicles/conductor_vehi.h"
#include "app/vehicles/forms/form_lineas_vehiculo.h"

namespace vehicles {

class TFormConductorVehi : public TFormLineasVehiculo {
  Q_OBJECT

 public:
  TFormConductorVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, TVehiculoAbierto& vehiculo,
                     QWidget* owner = nullptr);

  void Anadir();
  void Editar();
  void Eliminar();

 protected:
  void FormShow() override;

 private:
  calc::TEdicionDocumento& sesion_;
  TVehiculoAbierto& vehiculo_;
};

}  // namespace vehicles
