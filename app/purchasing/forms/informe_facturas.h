// "Listado de Facturas": one line per invoice as the screen shows them
// (issuer, amounts with their rates, imputed and type), its partial side
// and its notes below it when it has them, and "Totales Facturas:" (the
// total sides only).
#pragma once

#include <functional>
#include <vector>

#include "app/purchasing/filtro_facturas.h"
#include "platform/report/report.h"
#include "platform/report/row_source.h"
#include "platform/report/standard_page.h"

namespace purchasing {

class TInformeFacturas {
 public:
  TInformeFacturas(std::vector<TFacturaListada> facturas, std::function<platform::report::StandardPageData()> cabecera);
  TInformeFacturas(const TInformeFacturas&) = delete;
  TInformeFacturas& operator=(const TInformeFacturas&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  std::vector<TFacturaListada> facturas_;
  platform::report::MemoryRows filas_;
  TLineMoney sumas_;
  platform::report::Report report_;
};

}  // namespace purchasing
