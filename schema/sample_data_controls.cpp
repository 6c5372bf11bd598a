// The sample data set's controls (ITV and insurance of two trucks) and
// kilometre readings.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// ---- Controls: ITV and insurance of the first two trucks; the second
// truck's insurance expires inside the insurance notice margin.
void Controles(TMuestra& m) {
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  const TRates& rates = m.rates;
  const int control_margin = m.control_margin;
  const TNamed& itv = m.itv;
  const TNamed& insurance = m.insurance;
  const TNamed& itv_station = m.itv_station;
  const TNamed& insurer = m.insurer;
  const std::vector<TVehicle>& vehicles = m.vehicles;
  const int expiring_control = std::min(control_margin, 10);
  for (std::size_t i = 0; i < 2; ++i) {
    const TVehicle& v = vehicles[i];
    for (const TNamed* control : {&itv, &insurance}) {
      const bool expiring = control == &insurance && i == 1;
      const TNamed& company = control == &itv ? itv_station : insurer;
      const double price = control == &itv ? 120.0 : 1450.0;
      const TLineMoney m = LineMoney(1, price, 0, rates.tax);
      const int expires = expiring ? expiring_control : 180 + 60 * static_cast<int>(i);
      const TRow common = {{"MATRICULA", v.plate.code},
                           {"S_MATRICULA", v.plate.text},
                           {"COD_UNIDAD", v.unit},
                           {"TIPO_CONTROL", control->code},
                           {"S_TIPO_CONTROL", control->text},
                           {"CADUCIDAD", day(expires)},
                           {"EMPRE_SERV", company.code},
                           {"S_EMPRE_SERV", company.text},
                           {"EMPRE_MATRI", v.company->code},
                           {"S_EMPRE_MATRI", v.company->text},
                           {"MARCA_VEHI", v.make->code},
                           {"S_MARCA_VEHI", v.make->text},
                           {"MODELO_VEHI", v.model->code},
                           {"S_MODELO_VEHI", v.model->text},
                           {"TIPO_VEHI", v.type->code},
                           {"S_TIPO_VEHI", v.type->text}};
      TRow row = common;
      for (const auto& field : TRow{{"RENOVACION", day(expires - 365)},
                                    {"IMPORTE", m.amount},
                                    {"BASE_IMPONIBLE", m.base},
                                    {"TIPO_IMPUESTO", rates.tax_code},
                                    {"I_TIPO_IMPUESTO", rates.tax},
                                    {"IMPUESTOS", m.tax},
                                    {"TOTAL", m.total}}) {
        row.push_back(field);
      }
      t.Append("DatosControles", row);
      if (expiring) t.Append("CaducaControles", common);
    }
  }
}

// ---- Readings: two kilometre readings of the first truck, the second
// made towing the trailer (its distance row chained to the reading); an
// older one, also towing, already in the history as the readings' move
// leaves it (the reading appended then removed: the history keeps its
// code in COD_KM, the trailer's row under that code; the truck's copy);
// the sweeper's hour readings likewise.
void Lecturas(TMuestra& m) {
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  const std::vector<TVehicle>& vehicles = m.vehicles;
  const std::int32_t trailer_code = m.trailer_code;
  {
    const TVehicle& truck = vehicles.front();
    const TVehicle& semi = vehicles.back();
    const TRow reading = {{"MATRICULA", truck.plate.code}, {"S_MATRICULA", truck.plate.text}};
    TRow first = reading;
    for (const auto& field :
         TRow{{"FECHA", day(-20)}, {"KM_ANTERIOR", 244200}, {"KM_ACTUAL", 244600}, {"RECORRIDO", 400}}) {
      first.push_back(field);
    }
    t.Append("Kilometros", first);
    TRow second = reading;
    for (const auto& field :
         TRow{{"FECHA", day(-10)}, {"KM_ANTERIOR", 244600}, {"KM_ACTUAL", 245000}, {"RECORRIDO", 400}}) {
      second.push_back(field);
    }
    const std::int32_t towed = t.Append("Kilometros", second);
    // The trailer's distance row of a towed reading `code`, `days_ago`,
    // ending at `km_end`.
    const auto towing = [&](const char* table, std::int32_t code, int days_ago, std::int32_t km_end) {
      t.Append(table, {{"MATRICULA", semi.plate.code},
                       {"S_MATRICULA", semi.plate.text},
                       {"COD_UNIDAD", semi.unit},
                       {"EMPRESA", truck.company->code},
                       {"S_EMPRESA", truck.company->text},
                       {"FECHA", day(-days_ago)},
                       {"KM_INICIO", km_end - 400},
                       {"KM_FIN", km_end},
                       {"RECORRIDO", 400},
                       {"MATRI_VEHI", truck.plate.code},
                       {"S_MATRI_VEHI", truck.plate.text},
                       {"COD_KM", code},
                       {"COD_REMOL", trailer_code}});
    };
    towing("KmRemolques", towed, 10, 150000);
    TRow older = reading;
    for (const auto& field :
         TRow{{"FECHA", day(-45)}, {"KM_ANTERIOR", 243400}, {"KM_ACTUAL", 243800}, {"RECORRIDO", 400}}) {
      older.push_back(field);
    }
    const std::int32_t moved = t.Append("Kilometros", older);
    t.Remove("Kilometros", moved);
    older.push_back({"COD_KM", moved});
    t.Append("HistoKilometros", older);
    towing("HistoKmRemolques", moved, 45, 149200);
    HistoVehiculo(m, truck);
  }
  // The sweeper's hour readings: two of this month ending at its hours, and
  // an older one already in the history as the readings' move leaves it
  // (appended then removed; the sweeper's history copy).
  {
    const TVehicle& v = m.sweeper;
    const auto reading = [&](int days_ago, double before, double after) {
      return TRow{{"MATRICULA", v.plate.code}, {"S_MATRICULA", v.plate.text}, {"FECHA", day(-days_ago)},
                  {"HORAS_ANT", before},       {"HORAS_ACT", after},          {"HORAS_TRABAJO", after - before}};
    };
    t.Append("HorasTrab", reading(20, 1381.0, 1410.0));
    t.Append("HorasTrab", reading(6, 1410.0, v.hours));
    const TRow older = reading(50, 1342.5, 1381.0);
    t.Remove("HorasTrab", t.Append("HorasTrab", older));
    t.Append("HistoHorasTrab", older);
    HistoVehiculo(m, v);
  }
}

}  // namespace schema::muestra
