// TFormListaHistoDotacion's report: the staged rows of ListaDotacion
// grouped by company and by vehicle, with the running sums of IMPORTE per
// vehicle, per company and in all. Its title follows LISTA_HISTO: the
// history's list or the current allotment.
#pragma once

#include <functional>
#include <string>

#include "app/calc/calc_context.h"
#include "app/vehicles/histo_dotacion.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace vehicles {

class TInformeListaHistoDotacion {
 public:
  TInformeListaHistoDotacion(platform::report::RowSource& filas, bool historico,
                             std::function<platform::report::StandardPageData()> cabecera);
  TInformeListaHistoDotacion(const TInformeListaHistoDotacion&) = delete;
  TInformeListaHistoDotacion& operator=(const TInformeListaHistoDotacion&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  platform::report::Report report_;
  double empresa_ = 0, vehiculo_ = 0, total_ = 0;
};

// "Imprimir": stages the rows (PrepararListaHistoDotacion), orders them
// by `indice_informe` and hands the report to `mostrar`; false (after
// "No existen datos para confeccionar el informe") when there is no line.
bool ImprimirHistoDotacion(const calc::CalcContext& ctx, const TVehiculoHistorico& seleccionado, bool todos,
                           const TCriteriosHistoDotacion& c, const std::string& indice_informe,
                           const std::function<void(platform::report::Report&)>& mostrar);

// The current allotment's report over ListaDotacion as staged, in the
// order `indice` names, handed to `mostrar`.
void ImprimirListaDotacion(const calc::CalcContext& ctx, const std::string& indice,
                           const std::function<void(platform::report::Report&)>& mostrar);

}  // namespace vehicles
