// The vehicle editor's line tabs (fuel, parts used, drivers, tools): a
// toolbar ending in the record count, one read-only grid under it with its
// saved layout and column chooser. LineasCambiadas runs after each change so
// the vehicle editor re-evaluates its Accept.
#pragma once

#include <QStringList>
#include <functional>

#include "app/calc/calc_context.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;
class QVBoxLayout;

namespace app::lists {
class TColumnasLinea;
}  // namespace app::lists

namespace platform {
class TFlowLayout;
}  // namespace platform

namespace vehicles {

using app::lists::TColumnasLinea;

class TFormLineasVehiculo : public common::tFormBase {
 public:
  std::function<void()> LineasCambiadas;

  QTableWidget* Grid() const { return grid_; }
  QLabel* NumReg() const { return num_reg_; }
  // The grid's saved layout and its column chooser.
  TColumnasLinea& Columnas() const { return *columnas_; }

 protected:
  TFormLineasVehiculo(const calc::CalcContext& ctx, QWidget* owner) : common::tFormBase(owner), ctx_(ctx) {}

  // The grid of a tab: the count's and the grid's names, the column
  // titles, the saved layout's name (its chooser's flag "fConfig" + it).
  struct TRejilla {
    const char* num_reg;
    const char* nombre;
    QStringList titulos;
    const char* columnas;
  };
  // Ends `barra` with the count, makes the grid with its column chooser
  // and puts both in `layout`.
  void Montar(QVBoxLayout& layout, platform::TFlowLayout& barra, const TRejilla& rejilla);
  // The grid's rows are read again, the count shown, the editor told.
  void Cambio();
  // The count of the rows shown.
  void MostrarCuenta();

  calc::CalcContext ctx_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  TColumnasLinea* columnas_ = nullptr;
};

}  // namespace vehicles
