// "Regularización Stock de Repuestos": the regularisations as the screen
// has them filtered and sorted, one line each with the discount and tax
// rates, and the grand totals of the amounts as stored (currency).
#pragma once

#include <functional>

#include "app/calc/tipos_importe.h"
#include "app/warehouse/informe_entradas.h"
#include "app/warehouse/informe_stock.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace warehouse {

class TInformeRegularizacionRep {
 public:
  TInformeRegularizacionRep(platform::report::RowSource& filas, calc::TTasas tasas,
                            std::function<platform::report::StandardPageData()> cabecera);
  TInformeRegularizacionRep(const TInformeRegularizacionRep&) = delete;
  TInformeRegularizacionRep& operator=(const TInformeRegularizacionRep&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  platform::report::Report report_;
  calc::TTasas tasas_;
  TSumasImportes total_;
};

}  // namespace warehouse
