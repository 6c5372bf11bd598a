// TFormCombusVehi, "Combustibles Vehículo": the fuel lines of the vehicle
// open in the editor (its tab "Combustible": add, edit, delete), or, as a
// dialog of the main window, of every vehicle (delete only).
#pragma once

#include <string>

#include "app/calc/edicion_documento.h"
#include "app/vehicles/combus_vehi.h"
#include "app/vehicles/forms/form_lineas_vehiculo.h"

class QToolButton;

namespace vehicles {

class TFormCombusVehi : public TFormLineasVehiculo {
  Q_OBJECT

 public:
  TFormCombusVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, TVehiculoAbierto& vehiculo,
                  QWidget* owner = nullptr);
  // "Combustible Vehículos": every vehicle's lines.
  explicit TFormCombusVehi(const calc::CalcContext& ctx, QWidget* owner = nullptr);

  void Anadir();
  void Editar();
  void Eliminar(TAlcanceBorradoCombus alcance);
  // "Combustible" sorts by fuel, "Matrícula" by plate; other titles keep
  // the order (not saved).
  void OrdenarPorColumna(int columna);

 protected:
  void FormShow() override;

 private:
  void Construir();

  calc::TEdicionDocumento* sesion_ = nullptr;
  TVehiculoAbierto* vehiculo_ = nullptr;
  std::string indice_;
};

}  // namespace vehicles
