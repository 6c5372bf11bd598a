// The sample data set's people (Conductores): three drivers and two mechanics.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// ---- People: three drivers and two mechanics; the second driver's
// licence expires inside the licence notice margin.
void Personal(TMuestra& m) {
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  const int licence_margin = m.licence_margin;
  const auto& companies = m.companies;
  const TNamed& driver_job = m.driver_job;
  const TNamed& mechanic_job = m.mechanic_job;
  // At most 20 days ahead, and sooner if the margin is shorter: a margin of 30 gives 20, a margin
  // of 10 gives 10. The driver's own row and the notice row both use this value, so their dates
  // agree.
  const int expiring_licence = std::min(licence_margin, 20);
  constexpr std::int32_t kLicenceYears = 10;
  // The order of the seeds matters, because other parts pick people by position: 0 is the driver
  // who receives the protective equipment, 1 the one with the expiring licence, 3 and 4 the
  // mechanics.
  std::vector<TPerson>& people = m.people;
  struct TPersonSeed {
    const char* name;
    const char* nif;
    // Position in m.companies, 0 or 1.
    int company;
    bool mechanic;
    int licence_days;
    double hourly;
  };
  for (const TPersonSeed& p : {TPersonSeed{"JUAN PÉREZ GÓMEZ", "12345678Z", 0, false, 1500, 0},
                               TPersonSeed{"ANA LÓPEZ MARTÍN", "23456789D", 0, false, expiring_licence, 0},
                               TPersonSeed{"PEDRO SÁNCHEZ RUIZ", "34567890V", 1, false, 900, 0},
                               TPersonSeed{"LUIS FERNÁNDEZ DÍAZ", "45678901G", 0, true, 2000, 32.5},
                               TPersonSeed{"MARTA GARCÍA NIETO", "56789012B", 1, true, 2500, 30.0}}) {
    const TNamed& job = p.mechanic ? mechanic_job : driver_job;
    // The renewal date is the expiry less ten years of 365 days: a licence with 1500 days left was
    // renewed 1500 - 3650 = -2150, that is 2150 days ago. The person's name is not in this row;
    // AddNamed receives it separately as CONDUCTOR.
    TRow row = {{"NIF", std::string(p.nif)},
                {"EMPRESA", companies[p.company].code},
                {"S_EMPRESA", companies[p.company].text},
                {"CARGO", job.code},
                {"S_CARGO", job.text},
                {"PER_CONDUCIR", std::string("B, C, C+E")},
                {"CADUCA_PER_CON", day(p.licence_days)},
                {"VALIDEZ", kLicenceYears},  // with it the daily update keeps the licence notice
                {"FECHA_RENOV", day(p.licence_days - 365 * kLicenceYears)},
                {"FECHA_ALTA", day(-kSampleOldestDays)},
                {"ESTADO_PERSONA", std::string("0")},  // in work: the personnel list's first show lists them
                {"SITUACION", std::string("En Activo")},
                {"TELEFONO", std::string("947100200")},
                {"MOVIL", std::string("600100200")}};
    // Drivers have a rate of 0, and their rows leave the field out instead of storing a zero
    // price.
    if (p.hourly > 0) row.push_back({"PRECIO_HORA", p.hourly});
    // Keeps the new row's code and name for later parts. The company is a pointer into
    // m.companies, which stays put because TMuestra cannot be copied.
    people.push_back({AddNamed(t, "Conductores", "CONDUCTOR", p.name, row), &companies[p.company], p.hourly});
  }
  {
    // Reads the second driver back from the list, so it has to follow the loop that fills it.
    const TPerson& p = people[1];
    t.Append("CaducaPerCon", {{"COD_CONDUCTOR", p.name.code},
                              {"CONDUCTOR", p.name.text},
                              {"EMPRESA", p.company->code},
                              {"S_EMPRESA", p.company->text},
                              {"CARGO", driver_job.code},
                              {"S_CARGO", driver_job.text},
                              {"PER_CONDUCIR", std::string("B, C, C+E")},
                              {"CADUCA_PER_CON", day(expiring_licence)},
                              {"VALIDEZ", kLicenceYears}});
  }
}

}  // namespace schema::muestra
