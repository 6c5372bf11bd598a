// The sample data set's breakdowns, all closed (the sample vehicles are in
// service): one of them on the first vehicle, with the workshop's note, and
// an older one of that vehicle already passed to the history, as the
// history move leaves it (the record, its group and its lines copied under
// the breakdown's code, the vehicle's copy in HistoMatriculas).
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// ---- Breakdowns: three closed, the latest out of the workshop days ago.
void Averias(TMuestra& m) {
  TSampleTables& t = m.t;
  const engine::TEngineDate today = m.today;
  const auto& workshops = m.workshops;
  const std::vector<TPerson>& people = m.people;
  const std::vector<TVehicle>& vehicles = m.vehicles;
  const std::vector<TArticle>& articles = m.articles;
  const auto totals_of = [&m](const TPerson& mechanic, double hours, const TParts& parts) {
    return TotalsOf(m, mechanic, hours, parts);
  };
  const auto lines = [&m](auto&&... args) { Lines(m, args...); };
  struct TBreakdownSeed {
    std::size_t vehicle;
    int days_ago;
    int days_in_workshop;  // negative: still there
    std::size_t workshop;
    std::size_t mechanic;
    double hours;
    TParts parts;
    const char* note;
    bool history = false;
  };
  const char* const brake_note =
      "Pastillas de freno delanteras gastadas. Se cambian y se revisan los discos.";
  const std::vector<TBreakdownSeed> breakdowns = {
      {0, 30, 1, 1, 3, 3.0, {{&articles[3], 1}}, brake_note},
      {2, 60, 2, 0, 3, 2.5, {{&articles[1], 1}}, nullptr},
      {4, 5, 2, 1, 4, 4.0, {{&articles[3], 1}, {&articles[4], 1}}, nullptr},
      {0, 200, 3, 0, 4, 5.0, {{&articles[1], 2}}, "Fuga de aceite en el cárter. Se cambia la junta.", true},
  };
  const std::array<TNamed, 2> breakdown_groups = {AddNamed(t, "GrupoAverias", "GRUPO", "MOTOR"),
                                                   AddNamed(t, "GrupoAverias", "GRUPO", "FRENOS")};
  const TNamed tow = AddNamed(t, "Servicios", "SERVICIO", "GRÚA");
  for (const TBreakdownSeed& b : breakdowns) {
    const TVehicle& v = vehicles[b.vehicle];
    // The programs put a vehicle with an open breakdown in state "2", out
    // of the vehicles page's first show; the sample vehicles are in service.
    if (b.days_in_workshop < 0)
      throw std::logic_error("open sample breakdown on " + v.plate.text + ", in service");
    const TNamed& group = breakdown_groups[b.workshop];
    const TPerson& mechanic = people[b.mechanic];
    const TPerson& driver = people[b.vehicle % 3];
    const engine::TEngineDate date = today - b.days_ago;
    const TTotals totals = totals_of(mechanic, b.hours, b.parts);
    TRow row = {{"MATRICULA", v.plate.code},
                {"S_MATRICULA", v.plate.text},
                {"COD_UNIDAD", v.unit},
                {"FECHAINICIO", TDay{date}},
                {"KILOMETROS", v.km - 1000 * b.days_ago},
                {"TALLER", workshops[b.workshop].code},
                {"S_TALLER", workshops[b.workshop].text},
                {"CONDUCTOR", driver.name.code},
                {"S_CONDUCTOR", driver.name.text},
                {"EMPRESA", v.company->code},
                {"S_EMPRESA", v.company->text},
                {"TOTAL_HORAS_REP", b.hours},
                {"TOTAL_MOB", totals.labour},
                {"TOTAL_MAT", totals.parts},
                {"TOTAL_REP_EXT", 0.0},
                {"TOTAL_REP", totals.labour + totals.parts},
                {"SERVICIO", tow.code},
                {"S_SERVICIO", tow.text},
                {"ESTADO", b.days_in_workshop >= 0 ? "R" : "T"},
                {"ESTADO_AVER", std::int32_t{b.days_in_workshop >= 0 ? 1 : 0}}};
    if (b.days_in_workshop >= 0) {
      row.push_back({"FECHAFIN", TDay{date + b.days_in_workshop}});
      row.push_back({"DIAS_TALLER", std::int32_t{b.days_in_workshop}});
    }
    if (b.note != nullptr) row.push_back({"OBSERVACIONES", std::string(b.note)});
    const std::int32_t code = t.Append("Averias", row);
    const TRow group_row = {{"MATRICULA", v.plate.code},
                            {"S_MATRICULA", v.plate.text},
                            {"GRUPO_AVERIA", group.code},
                            {"S_GRUPO_AVERIA", group.text},
                            {"FECHA", TDay{date}},
                            {"COD_AVERIA", code}};
    if (!b.history) {
      t.Append("GrupoAveriaRealizada", group_row);
      lines("HorasRepAver", "RepuAverias", "COD_AVERIA", code, v, date, mechanic, b.hours, b.parts);
      continue;
    }
    // The history keeps the breakdown's code and the vehicle's names, not
    // its state.
    t.Remove("Averias", code);
    std::erase_if(row, [](const auto& field) { return field.first == "ESTADO_AVER"; });
    row.push_back({"COD_AVERIA", code});
    row.push_back({"MARCA", v.make->text});
    row.push_back({"MODELO", v.model->text});
    row.push_back({"TIPO_VEHI", v.type->text});
    t.Append("HistoAverias", row);
    t.Append("HistoGrupAverReali", group_row);
    lines("HistoHorRepAver", "HistoRepuAver", "COD_AVERIA", code, v, date, mechanic, b.hours, b.parts, false);
    HistoVehiculo(m, v);
  }
}

}  // namespace schema::muestra
