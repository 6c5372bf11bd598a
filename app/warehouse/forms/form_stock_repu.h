// TFormStockRepu, "Stock de Repuestos": the stock screen, page 0 of the
// warehouse page. It lists the articles with their stock and money and
// shows their count; every show marks it as the page on screen (22).
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;

namespace warehouse {

class TFormStockRepu : public common::tFormBase {
  Q_OBJECT

 public:
  // mostrado: runs on every show (the warehouse page presses "Stock").
  TFormStockRepu(const calc::CalcContext& ctx, QWidget* owner = nullptr, std::function<void()> mostrado = {});

  QTableWidget* Grid() const { return grid_; }
  QLabel* NumRegistros() const { return num_reg_; }

 protected:
  void FormShow() override;

 private:
  calc::CalcContext ctx_;
  std::function<void()> mostrado_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
};

}  // namespace warehouse
