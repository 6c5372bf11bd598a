// The three stock reports over the staged ListaStockRep (article, by
// supplier, by family): the detail prints the discount and tax rates under
// "%/DESTO" and "%/IMP." (the catalogues' percentages, not their codes),
// a location line when the article has a shelf, a notes line when it has
// notes, and the five sums of each group and of the report in currency.
#pragma once

#include <functional>

#include "app/calc/tipos_importe.h"
#include "app/warehouse/informe_entradas.h"
#include "app/warehouse/informe_stock.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace warehouse {

class TInformeStockRep {
 public:
  TInformeStockRep(const TInformeStock& informe, platform::report::RowSource& filas, calc::TTasas tasas,
                   std::function<platform::report::StandardPageData()> cabecera);
  TInformeStockRep(const TInformeStockRep&) = delete;
  TInformeStockRep& operator=(const TInformeStockRep&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  platform::report::Report report_;
  calc::TTasas tasas_;
  TSumasImportes grupo_, total_;
};

}  // namespace warehouse
