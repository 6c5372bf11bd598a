// TFormRetornaHistoManttoEqui ("Criterios de filtrado"): bringing archived
// maintenance records of machines back: RgEquiSele "Equipo seleccionado"
// (the archived machine the history screen stands on) / "Todos los Equipos"
// (every archived machine), workshop and dates, over the maintenance
// history's return rules with the machines' record kind. The dialog stays
// open for further returns.
#pragma once

#include <functional>

#include "app/kit/forms/form_criterios_historico.h"
#include "app/maintenance/historico_mantto_dialogos.h"

namespace equipos {

class TFormRetornaHistoManttoEqui : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  // equipoHistorico: HistoEquipos.COD_EQUI of the screen's machine (0
  // none); registros: the history records the screen shows, asked again
  // before each return (the screen refreshes after one).
  TFormRetornaHistoManttoEqui(const calc::CalcContext& ctx, int equipoHistorico, std::function<long long()> registros,
                              QWidget* owner = nullptr);
  mantto::TRetornaHistoManttoVehi& Reglas() { return static_cast<mantto::TRetornaHistoManttoVehi&>(*reglas_); }

 private:
  int equipo_;
  std::function<long long()> registros_;
};

}  // namespace equipos
