// TFormFiltroListaManttoEqui, "Criterios de filtrado": the equipment
// maintenance reports' criteria (machines, workshop, dates, task kind and
// task, "Prox. Mantto", sections), over TFiltroListaManttoEqui. Aceptar
// stages the report and previews it; the dialog stays open until Cancelar.
// "Conduce Materiales" opens the delivery-note generator on the page's
// current record.
#pragma once

#include <functional>

#include "app/equipment/informe_mantto_equi.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/kit/forms/ventana_progreso.h"

class QButtonGroup;
class QLabel;

namespace equipos {

class TFormFiltroListaManttoEqui : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  // equipo: the machine the page stands on (0 none); registro: its current
  // maintenance record (0 none).
  TFormFiltroListaManttoEqui(const calc::CalcContext& ctx, int equipo, int registro, QWidget* owner = nullptr);

  TFiltroListaManttoEqui& Reglas() { return static_cast<TFiltroListaManttoEqui&>(*reglas_); }
  // What previews a report (tests replace it); by default the preview window.
  std::function<void(const platform::report::PreparedReport&)> Previsualizar;

  QButtonGroup* RgTareas = nullptr;
  QButtonGroup* RgProxMantto = nullptr;
  QButtonGroup* RgManoObra = nullptr;

  void Aceptar();
  void Limpiar();
  void ConduceMateriales();

 protected:
  void FormShow() override;

 private:
  void Pintar();

  int equipo_, registro_;
  kit::TVentanaProgreso progreso_;
  bool pintando_ = false;
};

}  // namespace equipos
