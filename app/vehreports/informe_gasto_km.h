// The report of the cost per kilometre and hour ("Gasto Kilómetro/Hora"),
// over the rows of GastoKm as they stand: one group per plate with its
// nine categories and a "Total:" footer whose figures stay empty when they
// are not above 0.
#pragma once

#include <QDate>
#include <QString>
#include <map>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace vehreports {

// "Gasto Kilómetro/Hora   Del: a Al: b" (either part only when its date is
// set; neither: "Gasto Kilómetro/Hora").
QString TituloGastoKm(const QDate& del, const QDate& al);

// The per-vehicle sums of the report's footers, by plate.
struct TSumasInformeGastoKm {
  double Km = 0;
  double Hora = 0;
};
std::map<QString, TSumasInformeGastoKm> SumasInformeGastoKm(const calc::CalcContext& ctx);
// A footer's figure: "%.3n" when above 0, else empty.
QString CifraPieGastoKm(double suma);

platform::report::PreparedReport InformeGastoKm(const calc::CalcContext& ctx);

}  // namespace vehreports
