// TFormSaleCombus, "Salidas de Combustible": the issues out of the own
// tanks under the page's saved criteria, with their totals; the filter
// dialog TFormFiltraSaleCombus edits a copy of the criteria (Cancel
// changes nothing); rows are deleted one at a time or all those shown.
// Deleting issues never touches the tanks' stock.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/fuel/listas_combus.h"
#include "app/kit/orden_columnas.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace platform::report {
class Report;
}

namespace fuel {

class TFormFiltraSaleCombus : public common::tFormBase {
  Q_OBJECT

 public:
  // Edits `criterios` only on Aceptar.
  TFormFiltraSaleCombus(const calc::CalcContext& ctx, TCriteriosSalidaCombus& criterios,
                        QWidget* owner = nullptr);
  QComboBox* CbDeposito() const { return deposito_; }
  QLineEdit* EditDesde() const { return desde_; }
  QLineEdit* EditHasta() const { return hasta_; }
  void Aceptar();
  void EliminarFiltro();

 private:
  TCriteriosSalidaCombus& criterios_;
  QComboBox* deposito_ = nullptr;
  QLineEdit* desde_ = nullptr;
  QLineEdit* hasta_ = nullptr;
};

class TFormSaleCombus : public common::tFormBase {
  Q_OBJECT

 public:
  TFormSaleCombus(const calc::CalcContext& ctx, QWidget* owner = nullptr);
  QTableWidget* Grid() const { return grid_; }
  QLabel* LblTotCantidad() const { return tot_cantidad_; }
  QLabel* LblTotal() const { return total_; }
  const TCriteriosSalidaCombus& Criterios() const { return criterios_; }
  void Filtrar();
  void EliminarRegistro();
  void EliminarTodos();
  // A title click: "Fecha", "Depósito", "Matrícula", "Código" and "Tipo"
  // sort (kept as "Indice"); the others keep the order.
  void OrdenarPorColumna(int columna);
  const QString& Indice() const { return orden_.Indice(); }
  // "Imprimir": the issue report of the current sort.
  void Imprimir();
  // Test seam: shows the report in place of the preview.
  std::function<void(platform::report::Report&)> MostrarInforme;

 protected:
  void FormShow() override;

 private:
  bool DialogoFiltro(TCriteriosSalidaCombus& copia);
  void Llenar();

  calc::CalcContext ctx_;
  TCriteriosSalidaCombus criterios_;
  kit::TOrdenColumnas orden_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QLabel* tot_cantidad_ = nullptr;
  QLabel* total_ = nullptr;
};

}  // namespace fuel
