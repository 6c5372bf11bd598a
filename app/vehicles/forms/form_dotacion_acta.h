// TFormActaEntregaDotacion's report "Acta de entrega": the receipt a
// driver signs for the tools of the vehicle (the allotment lines shown).
#pragma once

#include <QDate>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/vehicles/dotacion.h"
#include "platform/report/report.h"
#include "platform/report/row_source.h"

namespace vehicles {

class TInformeActaDotacion {
 public:
  // fecha: the handover date of the line current when printing.
  TInformeActaDotacion(const calc::CalcContext& ctx, const TVehiculoAbierto& vehiculo,
                       const std::vector<TFilaDotacion>& lineas, const QDate& fecha);
  TInformeActaDotacion(const TInformeActaDotacion&) = delete;
  TInformeActaDotacion& operator=(const TInformeActaDotacion&) = delete;
  platform::report::Report& Informe() { return report_; }

 private:
  platform::report::MemoryRows filas_;
  platform::report::Report report_;
};

}  // namespace vehicles
