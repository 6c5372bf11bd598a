// TFormStockMinRepu, "Stock Mínimo de Repuestos": the articles at or below
// their minimum stock (StockMinRep). The user deletes rows no longer wanted
// (the article keeps its stock and minimum); deleting the last one has the
// main window's notices recomputed.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "common/form_base.h"
#include "platform/report/report.h"

class QLabel;
class QTableWidget;

namespace warehouse {

class TColumnasAlmacen;

class TFormStockMinRepu : public common::tFormBase {
  Q_OBJECT

 public:
  // mostrar: the preview of the printed list (none: the report preview).
  TFormStockMinRepu(const calc::CalcContext& ctx, QWidget* owner = nullptr,
                    std::function<void()> refrescar_avisos = {},
                    std::function<void(platform::report::Report&)> mostrar = {});

  QTableWidget* Grid() const { return grid_; }
  QLabel* NumRegistros() const { return num_reg_; }
  void Eliminar();
  void Imprimir();

 protected:
  void FormShow() override;

 private:
  void Llenar();

  calc::CalcContext ctx_;
  std::function<void()> refrescar_avisos_;
  std::function<void(platform::report::Report&)> mostrar_;
  QTableWidget* grid_ = nullptr;
  TColumnasAlmacen* columnas_ = nullptr;  // child of the grid
  QLabel* num_reg_ = nullptr;
};

}  // namespace warehouse
