// The sample data set's fuel rows: the tanks and six refuellings, each
// with its issue out of the main tank.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

double TMuestra::MainTankOut() const {
  double out = route_litres;
  for (const double litres : refuel_litres) out += litres;
  for (const double litres : forklift_litres) out += litres;
  return out;
}

void TankIssue(TMuestra& m, TDay day, double litres, double price, const TRow& owner) {
  TRow issue = {{"FECHA", day},
                {"CANTIDAD", litres},
                {"PRECIO", price},
                {"IMPORTE", litres * price},
                {"TOTAL", litres * price},
                {"COD_DEPOSITO", m.tank.code},
                {"DEPOSITO", m.tank.text},
                {"COMBUSTIBLE", m.diesel},
                {"S_COMBUSTIBLE", m.diesel_text}};
  issue.insert(issue.end(), owner.begin(), owner.end());
  m.t.Append("SaleCombus", issue);
}

// ---- Tanks: the second is at its minimum.
void Depositos(TMuestra& m) {
  TSampleTables& t = m.t;
  const double tank_minimum = m.tank_minimum;
  const std::int32_t diesel = m.diesel;
  // The first truck's route fuel line and the refuellings from it have
  // drawn their litres from it.
  m.tank = AddNamed(t, "DepoCombus", "DEPOSITO", "DEPÓSITO PRINCIPAL",
                               {{"COMBUSTIBLE", diesel},
                                {"CANTIDAD", 12000.0 - m.MainTankOut()},
                                {"CONTADOR_DEPO", m.MainTankOut()},
                                {"PRECIO", 1.25},
                                {"PRECIO_ORI", 1.25},
                                {"IMPORTE", 15000.0},
                                {"IMPORTE_MONEDA", 15000.0}});
  // A filling station on the road, for refuellings away from the base.
  AddNamed(t, "OtrosDepCombus", "DEPOSITO", "GASOLINERA A-62");
  AddNamed(t, "DepoCombus", "DEPOSITO", "DEPÓSITO RESERVA",
           {{"COMBUSTIBLE", diesel},
            {"CANTIDAD", tank_minimum},
            {"PRECIO", 1.25},
            {"PRECIO_ORI", 1.25},
            {"IMPORTE", tank_minimum * 1.25},
            {"IMPORTE_MONEDA", tank_minimum * 1.25}});
}

// ---- Refuellings: six, from the main tank, paid by card, 500 km apart,
// each with its issue out of the tank; the first truck's latest one starts
// where its route fuel line, at the start of its latest route sheet, left
// it.
void Repostajes(TMuestra& m) {
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  const std::string& diesel_text = m.diesel_text;
  const std::int32_t diesel = m.diesel;
  const std::string& card_text = m.card_text;
  const std::int32_t card = m.card;
  const std::vector<TPerson>& people = m.people;
  const TNamed& tank = m.tank;
  const std::vector<TVehicle>& vehicles = m.vehicles;
  for (int i = 0; i < 6; ++i) {
    const TVehicle& v = vehicles[static_cast<std::size_t>(i % 5)];
    const TPerson& driver = people[static_cast<std::size_t>(i % 5 % 3)];
    const double litres = m.refuel_litres[static_cast<std::size_t>(i)];
    const std::int32_t km = v.km - 500 * (i / 5);
    const std::int32_t run = i == 0 ? m.route_run : 500;
    const double amount = litres * 1.25;
    const std::int32_t code = t.Append("Combustible", {{"MATRICULA", v.plate.code},
                             {"S_MATRICULA", v.plate.text},
                             {"FECHA1", day(-3 - 7 * i)},
                             {"ORDEN_COMBUS1", std::int32_t{1}},
                             {"COMBUSTIBLE1", diesel},
                             {"S_COMBUSTIBLE1", diesel_text},
                             {"KM_ANTERIOR1", km - run},
                             {"KM_ACTUAL1", km},
                             {"RECORRIDO_1", run},
                             {"CANTIDAD1", litres},
                             {"PRECIO1", 1.25},
                             {"IMPORTE1", amount},
                             {"TOTAL_1", amount},
                             {"COMBUS_PROPIO1", true},
                             {"S_COMBUS_PROPIO1", std::string("SI")},
                             {"DEPOSITO1", tank.code},
                             {"S_DEPOSITO1", tank.text},
                             {"FORMA_PAGO1", card},
                             {"S_FORMA_PAGO1", card_text},
                             {"REPOSTADO_POR1", driver.name.code},
                             {"S_REPOS_POR1", driver.name.text}});
    TRow owner = VehicleCopy(v);
    owner.insert(owner.end(), {{"KM_ANTERIOR", km - run}, {"KM_ACTUAL", km}, {"COD_COMBUS_VEHI", code}});
    TankIssue(m, day(-3 - 7 * i), litres, 1.25, owner);
  }
}

}  // namespace schema::muestra
