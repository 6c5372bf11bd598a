// The service-company report "Listado de Empresas de Servicios" (A4
// portrait): one block per company in the list's current order, under the
// header the owners report has and the report title as column header.
#pragma once

#include "app/calc/calc_context.h"
#include "app/vehicles/propietarios_informe.h"

namespace vehicles {

class TInformeEmpreServ : public TInformeTabla {
 public:
  TInformeEmpreServ(const calc::CalcContext& ctx, engine::TEngineTable& empresas);
};

}  // namespace vehicles
