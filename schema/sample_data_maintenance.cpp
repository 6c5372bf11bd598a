// The sample data set's maintenance rows: the type intervals, each
// vehicle's copy, three records with their lines, tasks and next due, and
// one older record in history.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// ---- Maintenance: intervals per vehicle type (the four tasks for
// trucks, two for vans), and each vehicle's own copy of its type's, as a
// new vehicle inherits them.
void Mantenimiento(TMuestra& m) {
  TSampleTables& t = m.t;
  const engine::TEngineDate today = m.today;
  const int km_margin = m.km_margin;
  const TNamed& truck = m.truck;
  const TNamed& van = m.van;
  const auto& workshops = m.workshops;
  const auto& tasks = m.tasks;
  const std::vector<TPerson>& people = m.people;
  const std::vector<TVehicle>& vehicles = m.vehicles;
  const std::vector<TArticle>& articles = m.articles;
  // Both helpers capture the TMuestra here. The loop over the maintenance seeds reuses the name m
  // for a seed, which hides the parameter, and it reaches the data set through these two instead.
  const auto totals_of = [&m](const TPerson& mechanic, double hours, const TParts& parts) {
    return TotalsOf(m, mechanic, hours, parts);
  };
  const auto lines = [&m](auto&&... args) { Lines(m, args...); };
  // Entry i of both arrays belongs to tasks[i], for trucks and vans alike: task 0 gets 30000 km
  // and 12 months, task 3 gets 15000 km and 6 months. The next due figures further down read the
  // same arrays, so a change here moves them along with the interval rows.
  const std::array<std::int32_t, 4> interval_km = {30000, 60000, 90000, 15000};
  const std::array<std::int32_t, 4> interval_months = {12, 12, 24, 6};
  struct TIntervalSeed {
    const TNamed* type;
    std::size_t task;
  };
  std::vector<TIntervalSeed> intervals;
  for (std::size_t i = 0; i < tasks.size(); ++i) intervals.push_back({&truck, i});
  // Vans take tasks 0 and 3, which with the trucks' four makes six seeds.
  for (std::size_t i : {std::size_t{0}, std::size_t{3}}) intervals.push_back({&van, i});
  // Builds the fields a type's row and a vehicle's copy share. A row without MATRICULA stands for
  // the type as a whole; adding the plate makes it one vehicle's.
  auto interval_row = [&](const TIntervalSeed& seed) {
    return TRow{{"TIPO_VEHI", seed.type->code},
                {"S_TIPOVEHI", seed.type->text},
                {"TAREA", tasks[seed.task].code},
                {"S_TAREA", tasks[seed.task].text},
                {"INTERVALOKM", interval_km[seed.task]},
                {"INTERVALOMESES", interval_months[seed.task]}};
  };
  for (const TIntervalSeed& seed : intervals) t.Append("IntervalosMantto", interval_row(seed));
  for (const TVehicle& v : vehicles) {
    for (const TIntervalSeed& seed : intervals) {
      // Types are matched by address, not by code: a vehicle's type has to point at m.truck or
      // m.van themselves. One that points elsewhere, even at an equal copy, gets no intervals of
      // its own.
      if (seed.type != v.type) continue;
      TRow row = interval_row(seed);
      row.push_back({"MATRICULA", v.plate.code});
      row.push_back({"S_MATRICULA", v.plate.text});
      t.Append("IntervalosMantto", row);
    }
  }
  // The sweeper's type changes its oil every 500 hours or 12 months, and
  // the sweeper has its copy.
  {
    // The sweeper is kept out of `vehicles`, so the loop above does not reach it. Its rows carry
    // INTERVALOHORAS and leave INTERVALOKM out.
    const TVehicle& v = m.sweeper;
    const TRow sweeper_interval = {{"TIPO_VEHI", v.type->code},      {"S_TIPOVEHI", v.type->text},
                                   {"TAREA", tasks[0].code},         {"S_TAREA", tasks[0].text},
                                   {"INTERVALOHORAS", std::int32_t{500}}, {"INTERVALOMESES", 12}};
    t.Append("IntervalosMantto", sweeper_interval);
    // Copied before the plate is added, so that the type's row and the sweeper's differ in the
    // plate fields alone.
    TRow own = sweeper_interval;
    own.push_back({"MATRICULA", v.plate.code});
    own.push_back({"S_MATRICULA", v.plate.text});
    t.Append("IntervalosMantto", own);
  }

  // Three maintenance records of three trucks, one task each, and the next
  // due of that task; the first truck's next oil change is due within the
  // km margin, which puts it on the maintenance notice (QMantto).
  struct TMaintenanceSeed {
    // The indexes are positions in vehicles, tasks, workshops and people, read without a bounds
    // check. The seeds below need at least four vehicles, four articles and five people, so those
    // parts must have run first; people 3 and 4 are the two mechanics in the order Personal adds
    // them.
    std::size_t vehicle;
    std::size_t task;
    int days_ago;
    std::int32_t km_ago;
    std::size_t workshop;
    std::size_t mechanic;
    double hours;
    TParts parts;
  };
  // Half the margin, with a negative margin taken as 0. The first seed was serviced 30000 -
  // km_left km ago, so its next service falls km_left km ahead. With a margin of 1000, km_left is
  // 500, the service was 29500 km ago and 500 km remain, inside the margin. The other two have
  // 60000 - 12000 = 48000 and 90000 - 5000 = 85000 km to go.
  const std::int32_t km_left = std::max(km_margin, 0) / 2;
  const std::vector<TMaintenanceSeed> maintenance = {
      {0, 0, 200, interval_km[0] - km_left, 0, 3, 1.5, {{&articles[0], 1}, {&articles[2], 12}}},
      {1, 1, 90, 12000, 0, 3, 1.0, {{&articles[0], 1}, {&articles[1], 1}}},
      {3, 2, 30, 5000, 1, 4, 3.0, {{&articles[3], 1}}},
  };
  for (const TMaintenanceSeed& m : maintenance) {
    const TVehicle& v = vehicles[m.vehicle];
    const TNamed& task = tasks[m.task];
    const TPerson& mechanic = people[m.mechanic];
    const engine::TEngineDate date = today - m.days_ago;
    // The reading on the day of the service, counted back from the vehicle's present one.
    const std::int32_t km = v.km - m.km_ago;
    const TTotals totals = totals_of(mechanic, m.hours, m.parts);
    TRow row = {{"MATRICULA", v.plate.code},
                {"S_MATRICULA", v.plate.text},
                {"COD_UNIDAD", v.unit},
                {"FECHA", TDay{date}},
                {"KILOMETROS", km},
                {"TALLER", workshops[m.workshop].code},
                {"S_TALLER", workshops[m.workshop].text},
                {"TIPO_VEHI", v.type->code},
                {"S_TIPOVEHI", v.type->text},
                {"MARCA", v.make->code},
                {"S_MARCA", v.make->text},
                {"MODELO", v.model->code},
                {"S_MODELO", v.model->text},
                {"S_EMPRESA", v.company->text},
                {"HORAS_TRABAJO", m.hours},
                {"TOTAL_MOB", totals.labour},
                {"TOTAL_MAT", totals.parts},
                {"TOTAL_REP_EXT", 0.0},
                {"TOTAL_MANTTO", totals.labour + totals.parts}};
    // The first record carries the workshop's note.
    if (&m == &maintenance.front())
      row.push_back(
          {"OBSERVACIONES", std::string("Aceite 10W-40. Se recomienda revisar la fuga del cárter.")});
    // The record goes in first because its code ties the labour and parts lines, the task done and
    // the next due to it.
    const std::int32_t code = t.Append("Mantenimiento", row);
    lines("HorasRepMantto", "RepuMantto", "COD_MANTTO", code, v, date, mechanic, m.hours, m.parts);
    t.Append("TareasManttoRealizadas", {{"MATRICULA", v.plate.code},
                                        {"S_MATRICULA", v.plate.text},
                                        {"TAREA", task.code},
                                        {"S_TAREA", task.text},
                                        {"FECHA", TDay{date}},
                                        {"COD_MANTTO", code}});
    // Both due figures count from the service, not from today. A month counts as 30 days: the
    // first seed's 12 months give 360 days, and as it was done 200 days ago it falls due in 160.
    const std::int32_t next_km = km + interval_km[m.task];
    const engine::TEngineDate next_date = date + 30 * interval_months[m.task];
    // Here TAREA holds the task's text and COD_TAREA its code, while in TareasManttoRealizadas
    // TAREA is the code. FECHA and KILOMETROS are those of the service done.
    t.Append("ProxMantto", {{"MATRICULA", v.plate.code},
                            {"TAREA", task.text},
                            {"COD_TAREA", task.code},
                            {"COD_MANTTO", code},
                            {"FECHA", TDay{date}},
                            {"KILOMETROS", km},
                            {"FECHAPROXMANTTO", TDay{next_date}},
                            {"KMPROXMANTTO", next_km}});
    // The notice looks at kilometres alone; the due date plays no part. Its row names the vehicle
    // and not the task, so a second seed of the same vehicle within the margin would add a second
    // row for it.
    if (next_km - v.km <= km_margin) {
      t.Append("QMantto", {{"COD_MATRI", v.plate.code},
                           {"S_MATRICULA", v.plate.text},
                           {"COD_UNIDAD", v.unit},
                           {"EMPRESA", v.company->code},
                           {"S_EMPRESA", v.company->text},
                           {"MARCA", v.make->code},
                           {"S_MARCA", v.make->text},
                           {"MODELO", v.model->code},
                           {"S_MODELO", v.model->text},
                           {"TIPO_VEHI", v.type->code},
                           {"S_TIPO_VEHI", v.type->text}});
    }
  }

  // An older oil change of the second truck, already moved to history: the
  // record was written and deleted (its code stays spent, as after a real
  // move) and its lines and task are kept under that code in the history
  // tables, beside the vehicle's history row.
  {
    const TVehicle& v = vehicles[1];
    const TNamed& task = tasks[0];
    const TPerson& mechanic = people[3];
    const engine::TEngineDate date = today - 420;
    const std::int32_t km = v.km - 70000;
    const double hours = 1.0;
    const TParts parts = {{&articles[0], 1}, {&articles[2], 10}};
    const TTotals totals = totals_of(mechanic, hours, parts);
    TRow record = {{"MATRICULA", v.plate.code},
                   {"S_MATRICULA", v.plate.text},
                   {"COD_UNIDAD", v.unit},
                   {"FECHA", TDay{date}},
                   {"KILOMETROS", km},
                   {"TALLER", workshops[0].code},
                   {"S_TALLER", workshops[0].text},
                   {"TIPO_VEHI", v.type->code},
                   {"S_TIPOVEHI", v.type->text},
                   {"MARCA", v.make->code},
                   {"S_MARCA", v.make->text},
                   {"MODELO", v.model->code},
                   {"S_MODELO", v.model->text},
                   {"S_EMPRESA", v.company->text},
                   {"HORAS_TRABAJO", hours},
                   {"TOTAL_MOB", totals.labour},
                   {"TOTAL_MAT", totals.parts},
                   {"TOTAL_REP_EXT", 0.0},
                   {"TOTAL_MANTTO", totals.labour + totals.parts}};
    // Appended to obtain a real code from the live table, then removed at once so that the record
    // remains in history alone.
    const std::int32_t spent = t.Append("Mantenimiento", record);
    t.Remove("Mantenimiento", spent);
    // In the history table the old code is an ordinary field and has to be written out. It can be
    // added only now, since the append above is what yields it.
    record.push_back({"COD_MANTTO", spent});
    record.push_back({"EMPRESA", v.company->code});
    t.Append("HistoMantto", record);
    // The same helper as for the live records, pointed at the history tables and keyed by the
    // spent code.
    lines("HistoHorRepMantto", "HistoRepuMantto", "COD_MANTTO", spent, v, date, mechanic, hours, parts);
    t.Append("HistoTareasManttoReali", {{"MATRICULA", v.plate.code},
                                        {"S_MATRICULA", v.plate.text},
                                        {"TAREA", task.code},
                                        {"S_TAREA", task.text},
                                        {"FECHA", TDay{date}},
                                        {"COD_MANTTO", spent}});
    HistoVehiculo(m, v);
  }
}

}  // namespace schema::muestra
