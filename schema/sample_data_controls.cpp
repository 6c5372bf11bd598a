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
// made towing the trailer (its distance row chained to the reading).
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
    t.Append("KmRemolques", {{"MATRICULA", semi.plate.code},
                             {"S_MATRICULA", semi.plate.text},
                             {"COD_UNIDAD", semi.unit},
                             {"EMPRESA", truck.company->code},
                             {"S_EMPRESA", truck.company->text},
                             {"FECHA", day(-10)},
                             {"KM_INICIO", 149600},
                             {"KM_FIN", 150000},
                             {"RECORRIDO", 400},
                             {"MATRI_VEHI", truck.plate.code},
                             {"S_MATRI_VEHI", truck.plate.text},
                             {"COD_KM", towed},
                             {"COD_REMOL", trailer_code}});
  }
}

}  // namespace schema::muestra
