// TFormStockCombus, "Stock de Combustibles" (or the notice's caption): the
// own tanks with their stock, the low ones in red, the total; "Editar"
// corrects the current tank's stock, "Entrada" records a delivery.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "common/form_base.h"
#include "platform/report/report.h"

class QLabel;
class QTableWidget;

namespace fuel {

class TFormStockCombus : public common::tFormBase {
  Q_OBJECT

 public:
  TFormStockCombus(const calc::CalcContext& ctx, const QString& titulo, QWidget* owner = nullptr);
  QTableWidget* Grid() const { return grid_; }
  QLabel* LblTotal() const { return total_; }
  void Editar();
  void Entrada();
  // "No hay datos para imprimir" without tanks; else the report of the
  // stock mode, previewed (`mostrar` replaces the preview in tests).
  void Imprimir();
  std::function<void(platform::report::Report&)> MostrarInforme;

 protected:
  void FormShow() override;

 private:
  void Llenar();

  calc::CalcContext ctx_;
  QTableWidget* grid_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* num_reg_ = nullptr;
};

}  // namespace fuel
