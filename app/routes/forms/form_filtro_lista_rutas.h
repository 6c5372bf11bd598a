// TFormFiltroListaRutas, "Criterios de filtrado" of "Imprimir" on the routes
// page and on the route history: the vehicles (the page's current one or
// all) and the departure dates; Aceptar previews the route list by plate
// (live sheets, or the archived ones from the history) and the dialog stays
// open for another listing.
#pragma once

#include <functional>

#include "app/kit/forms/form_criterios_historico.h"
#include "app/routes/listado_rutas.h"

namespace routes {

class TFormFiltroListaRutas : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  // `vehiculo`: the page's current vehicle (Matriculas.CODIGO, or
  // HistoMatriculas.COD_MATRI for the history).
  TFormFiltroListaRutas(const calc::CalcContext& ctx, int vehiculo, bool historico, QWidget* owner = nullptr);
  void Aceptar();
  // Shows the report (the preview when unset).
  std::function<void(const platform::report::PreparedReport&)> MostrarInforme;

 private:
  int vehiculo_;
  bool historico_;
};

}  // namespace routes
