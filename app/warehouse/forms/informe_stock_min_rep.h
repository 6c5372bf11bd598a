// "Stock Mínimo de Repuestos", the printed minimum-stock list: grouped by
// family ("Familia" and its name), the column headings above every
// article, reference over name, type over size, brand over model, the
// supplier, the stock and the minimum, and an "Observaciones" line when the
// article has notes. Landscape, the rows in the list's order.
#pragma once

#include <functional>

#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace warehouse {

class TInformeStockMinRep {
 public:
  TInformeStockMinRep(platform::report::RowSource& filas,
                      std::function<platform::report::StandardPageData()> cabecera);
  TInformeStockMinRep(const TInformeStockMinRep&) = delete;
  TInformeStockMinRep& operator=(const TInformeStockMinRep&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  platform::report::Report report_;
};

}  // namespace warehouse
