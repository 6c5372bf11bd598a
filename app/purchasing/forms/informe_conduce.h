// The printed material lines of one work record:
//  - "Conduce de Repuestos", the delivery note: the record's vehicle (or
//    equipment) plate and code, "Repuestos enviados a: " and the company,
//    one block per line with its rates, "Total Repuestos:" and the
//    signature block (who delivers, who receives);
//  - "Materiales empleados en averías", an accident's parts: one line each
//    and the totals of tax and amount.
// Both print their lines as staged (currency, summed as stored) and print
// even with no line.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/purchasing/conduce.h"
#include "platform/report/report.h"
#include "platform/report/row_source.h"
#include "platform/report/standard_page.h"

namespace purchasing {

struct TDatosConduce {
  QString empresa, entregado, recibido;
  TCabeceraConduce cabecera;
};

class TInformeConduce {
 public:
  TInformeConduce(std::vector<TLineaConduce> lineas, TDatosConduce datos,
                  std::function<platform::report::StandardPageData()> cabecera);
  TInformeConduce(const TInformeConduce&) = delete;
  TInformeConduce& operator=(const TInformeConduce&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  std::vector<TLineaConduce> lineas_;
  TDatosConduce datos_;
  platform::report::MemoryRows filas_;
  platform::report::Report report_;
  TCurrency total_ = 0;
};

class TInformeMaterialesAccidente {
 public:
  TInformeMaterialesAccidente(std::vector<TLineaConduce> lineas,
                              std::function<platform::report::StandardPageData()> cabecera);
  TInformeMaterialesAccidente(const TInformeMaterialesAccidente&) = delete;
  TInformeMaterialesAccidente& operator=(const TInformeMaterialesAccidente&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  std::vector<TLineaConduce> lineas_;
  platform::report::MemoryRows filas_;
  platform::report::Report report_;
  TTotalesMaterial totales_;
};

}  // namespace purchasing
