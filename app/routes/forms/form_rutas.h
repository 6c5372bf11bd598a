// TFormRutas, the routes page of the main window (slot "Rutas"): the route
// sheets of the vehicle current in the main window with the lines of the
// selected sheet in tabs and the total line; Añadir, Editar and Eliminar
// open the sheet editor TFormEdRuta in that mode; Imprimir and "Pasar Datos
// a Excel" list and export the vehicle's sheets.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "common/form_base.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace routes {

class TFormRutas : public common::tFormBase {
  Q_OBJECT

 public:
  TFormRutas(const calc::CalcContext& ctx, std::function<int()> vehiculo, QWidget* owner = nullptr);

  QTableWidget* GridRutas() const { return grid_; }
  QTableWidget* GridItinerarios() const { return grid_iti_; }
  QTableWidget* GridGastos() const { return grid_gastos_; }
  QTableWidget* GridCombus() const { return grid_combus_; }
  QLabel* LblTotal() const { return total_; }
  QPushButton* BtnEditar() const { return editar_; }
  QPushButton* BtnEliminar() const { return eliminar_; }
  int Vehiculo() const { return vehiculo_actual_; }

  void Anadir();
  void Editar();
  void Eliminar();
  // The list report of the vehicle's sheets; the export of them.
  void Imprimir();
  void ExportarExcel();

 protected:
  void FormShow() override;

 private:
  void Llenar(int seleccion = 0);
  void MostrarLineas();
  void AbrirEditor(int modo);

  calc::CalcContext ctx_;
  std::function<int()> vehiculo_;
  int vehiculo_actual_ = 0;
  QLabel *titulo_ = nullptr, *num_reg_ = nullptr, *total_ = nullptr;
  QTableWidget *grid_ = nullptr, *grid_iti_ = nullptr, *grid_gastos_ = nullptr, *grid_combus_ = nullptr;
  QPushButton *anadir_ = nullptr, *editar_ = nullptr, *eliminar_ = nullptr, *imprimir_ = nullptr, *excel_ = nullptr;
};

}  // namespace routes
