// The six vehicle fuel reports over the staged ListaCombus: the general
// listings by fuel (TFormListaCombus, TFormImpriCombus) and the listings by
// own tank, outside pump, payment method and driver. Each group footer
// prints its level's sums under their columns (a figure not above zero
// stays empty) and starts them again; the notes under a line that has
// them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/fuel/informe_lista_combus.h"
#include "app/kit/informe_consulta.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace fuel {

struct TSumasListaCombus {
  double recorrido = 0, horas = 0, cantidad = 0, precio = 0, importe = 0, tipo_descuento = 0, descuento = 0, total = 0;
};

class TInformeListaCombusRep : public kit::TInformeConsulta {
 public:
  TInformeListaCombusRep(const calc::CalcContext& ctx, TInformeListaCombus informe,
                         std::function<platform::report::StandardPageData()> cabecera);

 private:
  std::vector<TSumasListaCombus> sumas_;  // one per group, outer first
};

// "&Aceptar" of the report filter: ListaCombus filled, then the chosen
// report shown; with no line "Atención" / "No hay datos para listar" and
// false.
bool ImprimirListaCombus(const calc::CalcContext& ctx, const TCriteriosListaCombus& c, int vehiculo,
                         const app::shell::TFiltroVehiculos& vehiculos,
                         const std::function<void(platform::report::Report&)>& mostrar, bool historico = false);
// The same with the report given (the fuel history's report actions).
bool ImprimirListaCombus(const calc::CalcContext& ctx, const TCriteriosListaCombus& c, TInformeListaCombus informe,
                         int vehiculo, const app::shell::TFiltroVehiculos& vehiculos,
                         const std::function<void(platform::report::Report&)>& mostrar, bool historico);

}  // namespace fuel
