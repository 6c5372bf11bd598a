// TFormFiltroListaRutas, "Criterios de filtrado" of "Imprimir" on the routes
// page and on the route history: the vehicles (the page's current one or
// all), company, driver, service, client, itinerary, fuel, payment method,
// expense type and departure dates, and the order (RgOrdenar: "Matrícula",
// "Fecha", "Conductor", "Servicio", each its own report). "Imprimir"
// previews the list (live sheets, or the archived ones from the history) and
// the dialog stays open for another listing. The criteria are remembered for
// the program run: a new dialog shows the last ones.
#pragma once

#include <functional>

#include "app/kit/forms/form_criterios_historico.h"
#include "app/routes/listado_rutas.h"

class QButtonGroup;

namespace routes {

class TFormFiltroListaRutas : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  // `vehiculo`: the page's current vehicle (Matriculas.CODIGO, or
  // HistoMatriculas.COD_MATRI for the history).
  TFormFiltroListaRutas(const calc::CalcContext& ctx, int vehiculo, bool historico, QWidget* owner = nullptr);
  ~TFormFiltroListaRutas() override;
  void Aceptar();
  // The criteria and order Aceptar would print with.
  TCriteriosListaRutas CriteriosElegidos() const;
  // Shows the report (the preview when unset).
  std::function<void(const platform::report::PreparedReport&)> MostrarInforme;
  QButtonGroup* RgOrdenar = nullptr;

 private:
  int vehiculo_;
  bool historico_;
};

}  // namespace routes
