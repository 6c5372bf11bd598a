// TFormListaStockCombus / TFormListaStockCombus1, "Stock de Combustible":
// every own tank with its litres, price and value (quantity mode) or its
// money balance, and the summary "Importe Total" of the printed rows.
#pragma once

#include <functional>
#include <memory>

#include "app/calc/calc_context.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace calc {
class TConsulta;
}

namespace platform::binding {
class TDataSetRows;
}

namespace fuel {

class TInformeStockCombus {
 public:
  TInformeStockCombus(const calc::CalcContext& ctx,
                      std::function<platform::report::StandardPageData()> cabecera);
  ~TInformeStockCombus();
  TInformeStockCombus(const TInformeStockCombus&) = delete;
  TInformeStockCombus& operator=(const TInformeStockCombus&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  std::unique_ptr<calc::TConsulta> consulta_;
  std::unique_ptr<platform::binding::TDataSetRows> filas_;
  platform::report::Report report_;
  double total_ = 0;
};

}  // namespace fuel
