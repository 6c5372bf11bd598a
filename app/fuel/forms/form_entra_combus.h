// TFormEntraCombus, "Entrada de Combustible": the deliveries saved in the
// current stock mode, the page's saved criteria applied, their totals
// below; "Añadir", "Editar" and "Eliminar" open the delivery editor.
#pragma once

#include "app/calc/calc_context.h"
#include "app/fuel/listas_combus.h"
#include "common/form_base.h"

class QLabel;
class QTableWidget;

namespace fuel {

class TFormEntraCombus : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEntraCombus(const calc::CalcContext& ctx, QWidget* owner = nullptr);
  QTableWidget* Grid() const { return grid_; }
  QLabel* LblTotCantidad() const { return tot_cantidad_; }
  QLabel* LblTotal() const { return total_; }
  // 1 add, 2 edit, 3 delete (the current row).
  void Editor(int modo);

 protected:
  void FormShow() override;

 private:
  void Llenar();

  calc::CalcContext ctx_;
  TCriteriosEntradaCombus criterios_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QLabel* tot_cantidad_ = nullptr;
  QLabel* total_ = nullptr;
};

}  // namespace fuel
