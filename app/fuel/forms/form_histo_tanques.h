// The tanks' history windows: TFormHistoEntraCombus ("Histórico de Entrada
// de Combustible") and TFormHistoSaleCombus ("Histórico de Salidas de
// Combustible"), the archived rows with their totals, one row or all
// deleted; and the move dialogs TFormPasaDatosHistoEntraCombus /
// TFormPasaDatosHistoSaleCombus ("Opciones de Filtro": the page's selected
// row, or a tank and dates).
//
// A title click sorts the history (Fecha, Depósito, Matrícula of the issues;
// Fecha, Depósito, Proveedor of the deliveries), kept as "Indice" in the
// history's Config.ini section; the print actions give the history
// reports in that order ("Imprimir combustible" and "Imprimir proveedor"
// of the deliveries, "Imprimir" of the issues).
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/fuel/historico_tanques.h"
#include "app/kit/orden_columnas.h"
#include "app/lists/forms/controles_ventana.h"
#include "common/form_base.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace platform::report {
class Report;
}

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
  // "Filtrar": the history's filter dialog (TFormFiltroHistoEntraCombus /
  // TFormFiltroHistoSaleCombus) on a copy of its criteria; accepted, the
  // copy is the history's and saved. "Eliminar Filtro": none, saved.
  void Filtrar();
  void EliminarFiltro();
  const TCriteriosHistoTanque& Criterios() const { return criterios_; }
  void OrdenarPorColumna(int columna);
  const QString& Indice() const { return orden_.Indice(); }
  // The deliveries' reports by tank (proveedor false) or by supplier; the
  // issues' report of the current sort.
  void Imprimir(bool proveedor = false);
  // Test seam: shows the report in place of the preview.
  std::function<void(platform::report::Report&)> MostrarInforme;

 protected:
  void FormShow() override;

 private:
  void Llenar();

  calc::CalcContext ctx_;
  TTablaTanque tabla_;
  kit::TOrdenColumnas orden_;
  TCriteriosHistoTanque criterios_;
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

// The tank screens' button bar on `raiz`: the row count ("PnlNumReg"),
// the screen's buttons (AnadirBotonesAccion), then the space left; the
// row count's label.
QLabel* CrearBarraTanque(QWidget& ventana, QBoxLayout& raiz,
                         std::initializer_list<app::lists::TBotonAccion> botones);

// The tank screens' footer under `raiz`: the quantity total
// ("LblTotCantidad") and the amount total ("LblTotal"), right-aligned.
struct TPieTanque {
  QLabel* cantidad = nullptr;
  QLabel* total = nullptr;
};
TPieTanque CrearPieTanque(QWidget& ventana, QBoxLayout& raiz);

}  // namespace fuel
