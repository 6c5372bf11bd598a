// The tanks' history windows: TFormHistoEntraCombus ("Histórico de Entrada
// de Combustible") and TFormHistoSaleCombus ("Histórico de Salidas de
// Combustible"), the archived rows with their totals, one row or all
// deleted; and the move dialogs TFormPasaDatosHistoEntraCombus /
// TFormPasaDatosHistoSaleCombus ("Opciones de Filtro": the page's selected
// row, or a tank and dates).
#pragma once

#include "app/calc/calc_context.h"
#include "app/fuel/historico_tanques.h"
#include "common/form_base.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace fuel {

class TFormHistoTanque : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, QWidget* owner = nullptr);
  QTableWidget* Grid() const { return grid_; }
  QLabel* LblTotCantidad() const { return tot_cantidad_; }
  QLabel* LblTotal() const { return total_; }
  void EliminarRegistro();
  void EliminarTodos();

 protected:
  void FormShow() override;

 private:
  void Llenar();

  calc::CalcContext ctx_;
  TTablaTanque tabla_;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QLabel* tot_cantidad_ = nullptr;
  QLabel* total_ = nullptr;
};

class TFormPasaHistoTanque : public common::tFormBase {
  Q_OBJECT

 public:
  // registro: the row current on the page (0 none).
  TFormPasaHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, int registro, QWidget* owner = nullptr);
  QCheckBox* ChkRegistro() const { return registro_chk_; }
  QComboBox* CbDeposito() const { return deposito_; }
  QLineEdit* MeAl() const { return al_; }
  // The rows moved (-1 before a move ran).
  int Movidos() const { return movidos_; }
  void Aceptar();

 private:
  calc::CalcContext ctx_;
  TTablaTanque tabla_;
  int registro_;
  QCheckBox* registro_chk_ = nullptr;
  QComboBox* deposito_ = nullptr;
  QLineEdit *del_ = nullptr, *al_ = nullptr;
  int movidos_ = -1;
};

// The pages' two actions: the move dialog (true when rows moved) and the
// history window.
bool AbrirPasoHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, int registro, QWidget* padre);
void AbrirHistoTanque(const calc::CalcContext& ctx, TTablaTanque tabla, QWidget* padre);

}  // namespace fuel
