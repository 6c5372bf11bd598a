// The breakdowns' criteria dialogs ("Criterios de filtrado") on the kit's
// history dialog frame, with the group criterion (CbGrupoAveria): moving
// closed breakdowns to history (TFormPasaHistoAverVehi) and the spreadsheet
// export of the breakdowns page (TFormFiltroExcelAverVehi, with
// "Con Histórico" / "Sin Histórico").
#pragma once

#include <QString>

#include "app/breakdowns/historico_averias_dialogos.h"
#include "app/kit/forms/form_criterios_historico.h"

class QButtonGroup;

namespace averias {

// RgVehiSele: "Vehículo seleccionado" / "Todos los Vehículos".
class TFormPasaHistoAverVehi : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  TFormPasaHistoAverVehi(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner = nullptr);
  TPasaHistoAverVehi& Reglas() { return static_cast<TPasaHistoAverVehi&>(*reglas_); }

 private:
  int vehiculo_;
};

class TFormFiltroExcelAverVehi : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  // historico: the history page's export (its vehicle and history only).
  TFormFiltroExcelAverVehi(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner = nullptr,
                           bool historico = false);
  QButtonGroup* RgConHisto = nullptr;

 private:
  int vehiculo_;
  bool historico_ = false;
};

}  // namespace averias
