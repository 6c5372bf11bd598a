// TFormRepuMatri, "Repuestos que usa cada vehículo": the parts the vehicle
// open in the editor uses (its tab "Repuestos"): sorted by a column title
// (kept in Config.ini, RepuestosMatri/Indice), deleted, moved.
#pragma once

#include <functional>
#include <string>

#include "app/vehicles/dotacion_sesion.h"
#include "app/vehicles/repu_matri.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;
class QToolButton;

namespace app::lists {
class TColumnasLinea;
}  // namespace app::lists

namespace vehicles {

using app::lists::TColumnasLinea;

class TFormRepuMatri : public common::tFormBase {
  Q_OBJECT

 public:
  TFormRepuMatri(const calc::CalcContext& ctx, const TVehiculoAbierto& vehiculo, QWidget* owner = nullptr);

  // Runs after each change of the list (the vehicle editor re-evaluates
  // its Accept).
  std::function<void()> LineasCambiadas;

  QTableWidget* Grid() const { return grid_; }
  QLabel* NumReg() const { return num_reg_; }
  // The grid's saved layout "GridRepuMatri" and its column chooser.
  TColumnasLinea& Columnas() const { return *columnas_; }
  void OrdenarPorColumna(int columna);
  void EliminarSeleccionado();
  void EliminarTodos();
  void Mover();

 protected:
  void FormShow() override;

 private:
  bool PuedeEliminar();
  void Cambio();

  calc::CalcContext ctx_;
  const TVehiculoAbierto& vehiculo_;
  std::string indice_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QToolButton* eliminar_ = nullptr;
  TColumnasLinea* columnas_ = nullptr;
};

}  // namespace vehicles
