// The cost simulation's windows: the list "Simulación Costes" over the
// workstation's simulations and the editor of one simulation.
#pragma once

#include <memory>

#include "app/calc/calc_context.h"
#include "app/vehreports/simulacion.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace engine {
class TDataSource;
}
namespace platform::grid {
class TDBGrid;
}

namespace vehreports {

// Modal window over an editor object that the caller owns and must keep alive for as long as the
// window exists.
class TFormEdSimulacion : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdSimulacion(TEditorSimulacion& editor, QWidget* owner = nullptr);

  QComboBox* CbMatricula = nullptr;
  QLineEdit* EditCosteManoObra = nullptr;
  QLineEdit* EditPrecioCombus = nullptr;
  QLineEdit* ConsumoKmHora = nullptr;
  QPushButton* BtnAceptar = nullptr;
  // Leaving the consumption box (also what tests call).
  void ConsumoKmHoraExit();

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Pintar();
  void TomarValores();
  void Aceptar();

  TEditorSimulacion& ed_;
  QWidget* datos_ = nullptr;
  // Vehicle data, in the order of DatosVehiculo.
  QLabel* etiquetas_[6] = {};
  // Read-only results: depreciation, maintenance, consumption and cost per km or hour, in that
  // order.
  QLineEdit* costes_[4] = {};
};

// Works on a table the caller opened and keeps alive; the window does not own it.
class TFormSimulacion : public common::tFormBase {
  Q_OBJECT

 public:
  TFormSimulacion(const calc::CalcContext& ctx, engine::TEngineTable& simulaciones, QWidget* owner = nullptr);
  ~TFormSimulacion() override;

  platform::grid::TDBGrid* GridSimulacion = nullptr;
  QLabel* PnlNumReg = nullptr;

  void AccionAnadir();
  void AccionEditar();
  void AccionEliminarUno();
  void AccionEliminarTodos();
  void AccionVehiSele();
  void AccionTodosVehi();

 protected:
  void FormShow() override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void Editar(TModoSimulacion modo);
  void Imprimir(bool solo_vehiculo);
  void Pintar();

  // An own copy, declared before lista_ because lista_ is constructed from it and members are
  // initialised in declaration order.
  calc::CalcContext ctx_;
  engine::TEngineTable& tabla_;
  TListaSimulacion lista_;
  // Feeds both the navigator and the grid.
  std::unique_ptr<engine::TDataSource> fuente_;
  // False until the stored size is restored; resizeEvent saves nothing before that.
  bool mostrada_ = false;
};

}  // namespace vehreports
