// TFormRepuMatri, "Repuestos que usa cada vehículo": the parts the vehicle
// open in the editor uses (its tab "Repuestos"): sorted by a column title
// (kept in Config.ini, RepuestosMatri/Indice), deleted, moved.
#pragma once

#include <string>

#include "app/vehicles/dotacion_sesion.h"
#include "app/vehicles/repu_matri.h"
#include "app/vehicles/forms/form_lineas_vehiculo.h"

class QToolButton;

namespace vehicles {

class TFormRepuMatri : public TFormLineasVehiculo {
  Q_OBJECT

 public:
  TFormRepuMatri(const calc::CalcContext& ctx, const TVehiculoAbierto& vehiculo, QWidget* owner = nullptr);

  void OrdenarPorColumna(int columna);
  void EliminarSeleccionado();
  void EliminarTodos();
  void Mover();

 protected:
  void FormShow() override;

 private:
  bool PuedeEliminar();

  const TVehiculoAbierto& vehiculo_;
  std::string indice_;
  QToolButton* eliminar_ = nullptr;
};

}  // namespace vehicles
