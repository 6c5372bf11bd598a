// TFormListaStockCombus / TFormListaStockCombus1, "Stock de Combustible":
// every own tank with its litres, price and value (quantity mode) or its
// money balance, and the summary "Importe Total" of the printed rows.
#pragma once

#include <functional>
#include <memory>

#include "app/calc/calc_context.h"
#include "app/kit/informe_consulta.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace fuel {

class TInformeStockCombus : public kit::TInformeConsulta {
 public:
  TInformeStockCombus(const calc::CalcContext& ctx,
                      std::function<platform::report::StandardPageData()> cabecera);

 private:
  double total_ = 0;
};

}  // namespace fuel
