// The sample data set's tyres: the 24 wheel positions and two tyre jobs of the
// first vehicle, the later one having replaced the front left tyre of the
// earlier one (its history row written as the replacement writes it).
#include <string>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

void Ruedas(TMuestra& m) {
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  // A tractor of three axles (twin wheels behind) with two spares and a
  // trailer of three axles of twin wheels: every one of the 24 positions a
  // job can hold has its name.
  const char* const positions[] = {
      "DEL. IZQ.",               "DEL. DCHA.",              "TRAS. IZQ. EXT.",         "TRAS. IZQ. INT.",
      "TRAS. DCHA. EXT.",        "TRAS. DCHA. INT.",        "3ER EJE IZQ. EXT.",       "3ER EJE IZQ. INT.",
      "3ER EJE DCHA. EXT.",      "3ER EJE DCHA. INT.",      "REPUESTO 1",              "REPUESTO 2",
      "REM. 1ER EJE IZQ. EXT.",  "REM. 1ER EJE IZQ. INT.",  "REM. 1ER EJE DCHA. EXT.", "REM. 1ER EJE DCHA. INT.",
      "REM. 2º EJE IZQ. EXT.",   "REM. 2º EJE IZQ. INT.",   "REM. 2º EJE DCHA. EXT.",  "REM. 2º EJE DCHA. INT.",
      "REM. 3ER EJE IZQ. EXT.",  "REM. 3ER EJE IZQ. INT.",  "REM. 3ER EJE DCHA. EXT.", "REM. 3ER EJE DCHA. INT."};
  std::int32_t order = 0;
  for (const char* p : positions) AddNamed(t, "LocaNeu", "LOCALIZACION", p, {{"NUM_ORDEN", ++order}});
  // The sizes the fleet's tyres come in.
  for (const char* medida : {"315/80 R22.5", "385/65 R22.5", "235/65 R16C"}) AddNamed(t, "Neumaticos", "MEDIDA", medida);

  const TVehicle& v = m.vehicles[0];
  const TPerson& mechanic = m.people[3];
  const TNamed& workshop = m.workshops[1];
  constexpr int kFirstDaysAgo = 400, kSecondDaysAgo = 60;
  const std::int32_t first_km = v.km - 60000, second_km = v.km - 8000;
  const double hours = 1.5;
  const TTotals totals = TotalsOf(m, mechanic, hours, {});
  // The jobs' notes are memo text, which the sample writer does not take.
  const auto job = [&](int days_ago, std::int32_t km, int position) {
    TRow row = {{"MATRICULA", v.plate.code},
                {"S_MATRICULA", v.plate.text},
                {"COD_UNIDAD", v.unit},
                {"EMPRESA", v.company->code},
                {"S_EMPRESA", v.company->text},
                {"FECHA", day(-days_ago)},
                {"KILOMETROS", km},
                {"TALLER", workshop.code},
                {"S_TALLER", workshop.text},
                {"CANTIDAD", std::int32_t{1}},
                {"TOTAL_MOB", totals.labour},
                {"TOTAL_MAT", 0.0},
                {"TOTAL", totals.labour}};
    const std::string k = std::to_string(position);
    row.push_back({"RUEDA_" + k, true});
    row.push_back({"ESTADO_" + k, std::string("U")});
    row.push_back({"COD_LOCA_" + k, std::int32_t{position}});
    row.push_back({"S_LOCALIZACION_" + k, std::string(positions[position - 1])});
    const std::int32_t code = t.Append("Ruedas", row);
    Lines(m, "HorasRepRuedas", "RepuRuedas", "COD_NEU", code, v, m.today - days_ago, mechanic, hours, {});
    return code;
  };
  // The first job fitted both front tyres; the second replaced the left one,
  // so the first keeps only the right one.
  const std::int32_t first = job(kFirstDaysAgo, first_km, 2);
  job(kSecondDaysAgo, second_km, 1);
  t.Append("HistoRuedas", {{"COD_RUEDA", first},
                           {"MATRICULA", v.plate.code},
                           {"S_MATRICULA", v.plate.text},
                           {"COD_UNIDAD", v.unit},
                           {"EMPRESA", v.company->code},
                           {"S_EMPRESA", v.company->text},
                           {"FECHA", day(-kSecondDaysAgo)},
                           {"KILOMETROS", second_km},
                           {"TALLER", workshop.code},
                           {"S_TALLER", workshop.text},
                           {"CANTIDAD", std::int32_t{1}},
                           {"FECHA_SUSTI", day(-kFirstDaysAgo)},
                           {"KM_SUSTI", first_km},
                           {"KM_RUEDA", second_km - first_km},
                           {"RUEDA_1", true},
                           {"ESTADO_1", std::string("S")},
                           {"COD_LOCA_1", std::int32_t{1}},
                           {"S_LOCALIZACION_1", std::string(positions[0])}});
  HistoVehiculo(m, v);
}

}  // namespace schema::muestra
