// TFormCombusVehi, "Combustibles Vehículo": the fuel lines of the vehicle
// open in the editor (its tab "Combustible": add, edit, delete), or, as a
// dialog of the main window, of every vehicle (delete only).
#pragma once

#include <functional>
#include <string>

#include "app/calc/edicion_documento.h"
#include "app/vehicles/combus_vehi.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;
class QToolButton;

namespace app::lists {
class TColumnasLinea;
}  // namespace app::lists

namespace vehicles {

using app::lists::TColumnasLinea;

class TFormCombusVehi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormCombusVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, TVehiculoAbierto& vehiculo,
                  QWidget* owner = nullptr);
  // "Combustible Vehículos": every vehicle's lines.
  explicit TFormCombusVehi(const calc::CalcContext& ctx, QWidget* owner = nullptr);

  // Runs after each change (the vehicle editor re-evaluates its Accept).
  std::function<void()> LineasCambiadas;

  QTableWidget* Grid() const { return grid_; }
  QLabel* NumReg() const { return num_reg_; }
  // The grid's saved layout "GridCombusVehi" and its column chooser.
  TColumnasLinea& Columnas() const { return *columnas_; }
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
  void Cambio();

  calc::CalcContext ctx_;
  calc::TEdicionDocumento* sesion_ = nullptr;
  TVehiculoAbierto* vehiculo_ = nullptr;
  std::string indice_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  TColumnasLinea* columnas_ = nullptr;
};

}  // namespace vehicles
