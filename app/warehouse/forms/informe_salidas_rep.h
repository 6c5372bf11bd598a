// The five issue reports over the staged ListaSalidaRep (in the order of
// the chosen layout's index): group headers and footers, the detail line,
// the notes line, and the sums of each footer group and of the report in
// currency, "%.2n" zero included.
#pragma once

#include <functional>
#include <vector>

#include "app/warehouse/informe_entradas.h"
#include "app/warehouse/salidas.h"
#include "platform/report/report.h"
#include "platform/report/standard_page.h"

namespace warehouse {

class TInformeSalidasRep {
 public:
  TInformeSalidasRep(const TInformeSalidas& informe, platform::report::RowSource& filas,
                     std::function<platform::report::StandardPageData()> cabecera);
  TInformeSalidasRep(const TInformeSalidasRep&) = delete;
  TInformeSalidasRep& operator=(const TInformeSalidasRep&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  platform::report::Report report_;
  std::vector<TSumasImportes> grupos_;  // one per footer group, outer first
  TSumasImportes total_;
};

}  // namespace warehouse
