// TFormVerDatosHistoAcci, "Histórico de Accidentes": the read-only view of
// the accidents in history, opened from the history screen on its current
// record: the own vehicle's data with the pictures, the opposing vehicle's,
// the labour, materials and external-work lines; a navigator over the
// screen's records on the first page; "&Cancelar" closes it.
#pragma once

#include <array>
#include <vector>

#include "app/incidents/ver_histo_accidente.h"
#include "common/form_base.h"

class QLabel;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace incidencias {

class TFormVerDatosHistoAcci : public common::tFormBase {
  Q_OBJECT

 public:
  // codigos: the screen's history records (HistoAccidentes.CODIGO), in its
  // order; actual: the one to show first.
  TFormVerDatosHistoAcci(const calc::CalcContext& ctx, std::vector<int> codigos, int actual,
                         QWidget* owner = nullptr);

  const TDatosHistoAccidente& Datos() const { return datos_; }
  QTabWidget* Paginas() const { return paginas_; }
  // The navigator: -2 first, -1 prior, +1 next, +2 last.
  void Mover(int paso);

 protected:
  void FormShow() override;

 private:
  void Pintar();

  calc::CalcContext ctx_;
  std::vector<int> codigos_;
  int indice_ = 0;
  TDatosHistoAccidente datos_;
  QTabWidget* paginas_ = nullptr;
  QWidget* propio_ = nullptr;
  QWidget* contrario_ = nullptr;
  std::array<QLabel*, kImagenesAccidente> imagenes_{};
  std::array<QTableWidget*, 3> lineas_{};
  QWidget* navegador_ = nullptr;
};

}  // namespace incidencias
