// TFormPasaManttoEquiHisto ("Criterios de filtrado"): moving maintenance
// records to history from the equipment maintenance page: RgEquiSele
// "Equipo seleccionado" / "Todos los Equipos" (of the equipment filter),
// workshop and dates, over the maintenance history's move rules with the
// machines' record kind.
#pragma once

#include "app/kit/forms/form_criterios_historico.h"
#include "app/maintenance/historico_mantto_dialogos.h"

namespace equipos {

class TFormPasaManttoEquiHisto : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  // registrosPagina: the records the maintenance page shows.
  TFormPasaManttoEquiHisto(const calc::CalcContext& ctx, int equipoActual, long long registrosPagina,
                           QWidget* owner = nullptr);
  mantto::TPasaHistoManttoVehi& Reglas() { return static_cast<mantto::TPasaHistoManttoVehi&>(*reglas_); }

 private:
  calc::CalcContext contexto_;
  int equipo_;
  long long registros_;
};

}  // namespace equipos
