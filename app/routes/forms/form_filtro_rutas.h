// TFormFiltroRutas ("Criterios de filtrado"), the routes page's filter on
// the kit's criteria frame without the workshop: "Desde", "Hasta",
// "Conductor" and "Servicio", each with its "Eliminar Filtro" button. It
// edits a copy of the page's filter: Accept hands it back, Cancel leaves
// the page's filter as it was.
#pragma once

#include <memory>

#include "app/kit/forms/form_criterios_historico.h"
#include "app/routes/filtro_rutas.h"

namespace routes {

class TFormFiltroRutas : public common::tFormBase {
  Q_OBJECT
 public:
  TFormFiltroRutas(const calc::CalcContext& ctx, const TFiltroRutas& filtro, QWidget* owner = nullptr);
  TFiltroRutas Filtro() const;
  kit::TCriteriosDialogoHisto& Reglas() { return reglas_; }
  kit::TControlesCriteriosHisto& Controles() { return *controles_; }

 private:
  kit::TCriteriosDialogoHisto reglas_;
  std::unique_ptr<kit::TControlesCriteriosHisto> controles_;
};

}  // namespace routes
