// TFormConductorVehi, "Conductores Vehículo": the drivers of the vehicle
// open in the editor (its tab "Conductores").
#pragma once

#include <functional>

#include "app/calc/edicion_documento.h"
#include "app/vehicles/conductor_vehi.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;

namespace app::lists {
class TColumnasLinea;
}  // namespace app::lists

namespace vehicles {

using app::lists::TColumnasLinea;

class TFormConductorVehi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormConductorVehi(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, TVehiculoAbierto& vehiculo,
                     QWidget* owner = nullptr);

  // Runs after each change (the vehicle editor re-evaluates its Accept).
  std::function<void()> LineasCambiadas;

  QTableWidget* Grid() const { return grid_; }
  QLabel* NumReg() const { return num_reg_; }
  // The grid's saved layout "GridConductorVehi" and its column chooser.
  TColumnasLinea& Columnas() const { return *columnas_; }
  void Anadir();
  void Editar();
  void Eliminar();

 protected:
  void FormShow() override;

 private:
  void Cambio();

  calc::CalcContext ctx_;
  calc::TEdicionDocumento& sesion_;
  TVehiculoAbierto& vehiculo_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  TColumnasLinea* columnas_ = nullptr;
};

}  // namespace vehicles
