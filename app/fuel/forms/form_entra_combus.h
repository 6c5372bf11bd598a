// TFormEntraCombus, "Entrada de Combustible": the deliveries saved in the
// current stock mode, the page's saved criteria applied, their totals
// below; "Añadir", "Editar" and "Eliminar" open the delivery editor;
// "Filtrar" opens TFormFiltraEntraCombus (it edits a copy of the criteria:
// Cancel changes nothing), "Eliminar Filtro" clears them, and the two
// print actions show the delivery reports by tank and by supplier.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/fuel/informe_entradas.h"
#include "app/fuel/listas_combus.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace platform::report {
class Report;
}

namespace fuel {

class TFormFiltraEntraCombus : public common::tFormBase {
  Q_OBJECT

 public:
  // Edits `criterios` only on Aceptar.
  TFormFiltraEntraCombus(const calc::CalcContext& ctx, TCriteriosEntradaCombus& criterios,
                         QWidget* owner = nullptr);
  QComboBox* CbDeposito() const { return deposito_; }
  QComboBox* CbProveedor() const { return proveedor_; }
  QLineEdit* MeDel() const { return desde_; }
  QLineEdit* MeAl() const { return hasta_; }
  // The clear buttons: 0 tank, 1 supplier, 2 from, 3 to.
  QPushButton* BtnLimpiar(int n) const { return limpiar_[n]; }
  void Aceptar();

 private:
  void Habilitar();

  TCriteriosEntradaCombus& criterios_;
  QComboBox* deposito_ = nullptr;
  QComboBox* proveedor_ = nullptr;
  QLineEdit* desde_ = nullptr;
  QLineEdit* hasta_ = nullptr;
  QPushButton* limpiar_[4] = {};
};

class TFormEntraCombus : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEntraCombus(const calc::CalcContext& ctx, QWidget* owner = nullptr);
  QTableWidget* Grid() const { return grid_; }
  QLabel* LblTotCantidad() const { return tot_cantidad_; }
  QLabel* LblTotal() const { return total_; }
  // 1 add, 2 edit, 3 delete (the current row).
  void Editor(int modo);
  void Filtrar();
  void EliminarFiltro();
  const TCriteriosEntradaCombus& Criterios() const { return criterios_; }
  QPushButton* BtnEliminarFiltro() const { return eliminar_filtro_; }
  // "Imprimir combustible" / "Imprimir proveedor".
  void Imprimir(TAgrupaEntradas agrupa);
  // Test seam: shows the report in place of the preview.
  std::function<void(platform::report::Report&)> MostrarInforme;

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
  QPushButton* eliminar_filtro_ = nullptr;
};

}  // namespace fuel
