// The cost per kilometre and hour screen of the vehicles page ("Gasto
// Km/Horas"): the nine categories of the current vehicle with their two
// totals, the limit date "Hasta", the navigator through the vehicle list
// and the report (TFormListaGastoKm's preview) of the shown vehicle or of
// every vehicle of the filter's state.
#pragma once

#include <array>
#include <memory>

#include "app/kit/forms/ventana_progreso.h"
#include "app/vehreports/pantalla_gasto_km.h"
#include "common/form_base.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace common {
class tBotonFecha;
}
namespace engine {
class TDataSource;
}
namespace platform::grid {
class TDBGrid;
}

namespace vehreports {

class TFormGastoKm : public common::tFormBase {
  Q_OBJECT

 public:
  TFormGastoKm(const calc::CalcContext& ctx, const vehicles::TPaginaVehiculosInforme& pagina,
               QWidget* owner = nullptr);
  ~TFormGastoKm() override;

  platform::grid::TDBGrid* GridGastoKm = nullptr;
  QLabel* PnlNumReg = nullptr;
  QLineEdit* MeAl = nullptr;
  common::tBotonFecha* BtnAl = nullptr;
  QToolButton* BtnEliminaAl = nullptr;
  QToolButton* BtnImprimir = nullptr;
  QLabel* LblGastoKm = nullptr;
  QLabel* LblGastoHora = nullptr;
  std::array<QToolButton*, 4> Navegador{};

  TPantallaGastoKm& Pantalla() { return pantalla_; }

  void MeAlChange();
  void AccionEliminaFiltroAl();
  void NavegadorClick(TPantallaGastoKm::TMovimiento m);
  void AccionVehiSele();
  void AccionTodosVehi();

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Pintar();
  void VaciarFecha();

  kit::TVentanaProgreso progreso_;
  TPantallaGastoKm pantalla_;
  std::unique_ptr<engine::TDataSource> fuente_;
};

// The report's preview (TFormListaGastoKm).
void MostrarListaGastoKm(const platform::report::PreparedReport& informe);

}  // namespace vehreports
