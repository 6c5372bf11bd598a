// The readings page's dialogs ("Criterios de filtrado"), on the kit's
// criteria frame without the workshop: the date range of the kilometre or
// hour page (TFormFiltroKmVehi: a copy that Accept hands back) and the
// readings report (TFormListaHorKmVehi: " Vehículos " "Selccionado" /
// "Todos ", " Listado " "Kilómetros" / "Horas", the range; it stays open
// after a report).
#pragma once

#include <functional>
#include <memory>

#include "app/controls/pagina_lecturas.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "platform/report/prepared_report.h"

class QButtonGroup;

namespace controles {

class TFormFiltroKmVehi : public common::tFormBase {
  Q_OBJECT
 public:
  TFormFiltroKmVehi(const calc::CalcContext& ctx, const TRangoLecturas& rango, QWidget* owner = nullptr);
  TRangoLecturas Rango() const;
  kit::TControlesCriteriosHisto& Controles() { return *controles_; }

 private:
  kit::TCriteriosDialogoHisto reglas_;
  std::unique_ptr<kit::TControlesCriteriosHisto> controles_;
};

class TFormListaHorKmVehi : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  using TMostrar = std::function<void(const platform::report::PreparedReport&)>;
  TFormListaHorKmVehi(const calc::CalcContext& ctx, int vehiculoActual, QWidget* owner = nullptr,
                      TMostrar mostrar = {});
  QButtonGroup* RgHorasKm = nullptr;

 private:
  int vehiculo_;
  TMostrar mostrar_;
};

}  // namespace controles
