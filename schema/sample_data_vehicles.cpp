// The sample data set's vehicles: five with engine and fuel, one trailer
// (rented, with its owner); the first truck's allotment; and a street
// sweeper that counts hours, not kilometres.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// Fills the fleet in memory and in the tables together, so that other sample rows can refer to it.
// Vehiculos builds m.vehicles from a local seed table, then walks it, appending a plate row per
// vehicle and keeping the code that comes back for the rows that follow. The last vehicle is
// treated as the trailer and gets an owner and a Remolques row instead of a driver, fuel and
// allotment. Vehiculos ends by calling VehiculoHoras, which keeps its machine in m.sweeper, apart
// from m.vehicles. The companies, people, rates and named entries in m have to be filled
// beforehand.
void VehiculoHoras(TMuestra& m);

// ---- Vehicles: five with engine and fuel, one trailer.
void Vehiculos(TMuestra& m) {
  // m.vehicles has to be empty on entry, since the second loop writes rows for whatever the vector
  // holds; m.companies needs two elements and m.people three.
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  const auto& companies = m.companies;
  const TNamed& truck = m.truck;
  const TNamed& van = m.van;
  const TNamed& semi = m.semi;
  const TNamed& volvo = m.volvo;
  const TNamed& mercedes = m.mercedes;
  const TNamed& schmitz = m.schmitz;
  const TNamed& fh = m.fh;
  const TNamed& actros = m.actros;
  const TNamed& sprinter = m.sprinter;
  const TNamed& cargobull = m.cargobull;
  const TNamed& base = m.base;
  const std::vector<TPerson>& people = m.people;
  const TNamed& tank = m.tank;
  // Seeds of plain values, each vehicle filled in place: g++ 12 at -O2 takes
  // the strings of a list of vehicles for uninitialised on the unwinding path.
  struct TVehicleSeed {
    const char* plate;
    const char* unit;
    const TNamed* company;
    const TNamed* type;
    const TNamed* make;
    const TNamed* model;
    std::int32_t km;
  };
  // The order counts, as other functions pick vehicles by position: index 0 takes the tyre jobs
  // and route sheets, index 1 a warehouse issue, and the last is the trailer. The kilometres are
  // also subtracted from: 245000 puts the first truck's tyre jobs at 185000 and 237000.
  const TVehicleSeed vehicle_seeds[] = {
      {"1234-BCD", "U-01", &companies[0], &truck, &volvo, &fh, 245000},
      {"2345-CDF", "U-02", &companies[0], &truck, &mercedes, &actros, 198500},
      {"3456-DFG", "U-03", &companies[0], &van, &mercedes, &sprinter, 87300},
      {"4567-FGH", "U-04", &companies[1], &truck, &volvo, &fh, 312700},
      {"5678-GHJ", "U-05", &companies[1], &van, &mercedes, &sprinter, 45200},
      {"R-1234-BBC", "R-01", &companies[0], &semi, &schmitz, &cargobull, 150000},
  };
  std::vector<TVehicle>& vehicles = m.vehicles;
  for (const TVehicleSeed& seed : vehicle_seeds) {
    TVehicle& v = vehicles.emplace_back();
    v.plate.text = seed.plate;
    v.unit = seed.unit;
    // These pointers lead into m, not into the seed table, so they outlive this function as long
    // as m stays in place and m.companies does not reallocate.
    v.company = seed.company;
    v.type = seed.type;
    v.make = seed.make;
    v.model = seed.model;
    v.km = seed.km;
  }
  std::int32_t& trailer_code = m.trailer_code;  // the trailer's Remolques row
  // The owners' list: the company that rents out the trailer.
  const TNamed owner = AddNamed(t, "Propietarios", "PROPIETARIO", "ALQUILERES DEL NORTE, S.L.",
                                {{"CIF_NIF", std::string("B09000777")},
                                 {"DIRECCION", std::string("POLÍGONO VILLALONQUÉJAR, NAVE 12")},
                                 {"TELEFONO", std::string("947300400")},
                                 {"POBLACION", std::string("BURGOS")},
                                 {"COD_POSTAL", std::string("09001")},
                                 {"PROVINCIA", std::string("BURGOS")}});
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    TVehicle& v = vehicles[i];
    const bool trailer = i + 1 == vehicles.size();
    // Deals the first three people out in turn: indexes 0 to 4 get people 0, 1, 2, 0, 1. The
    // trailer's pick goes into no row.
    const TPerson& driver = people[i % 3];
    TRow row = VehicleNames(v);
    // The starting reading is 40000 km below the current one, so a smaller seed would start
    // negative; the lowest, 45200, starts at 5200. Registration dates move 20 days per index,
    // reaching 100 days for the trailer.
    row.insert(row.end(), {{"LOCALIZACION", base.code},
                {"S_LOCALIZACION", base.text},
                {"KM_INICIO", v.km - 40000},
                {"KILOMETROS", v.km},
                {"FECHA_MATRICULA", day(-kSampleOldestDays + 20 * static_cast<int>(i))},
                {"FECHA_ALTA", day(-kSampleOldestDays)},
                {"REMOLQUE", trailer},
                {"S_REMOLQUE", trailer ? "SI" : "NO"},
                {"ESTADO_VEHI", "0"},  // in service: listed by the vehicles page's first show
                {"CONTROL_MANTTO", 0},
                {"DISPONIBLE", true}});
    if (!trailer) {
      for (const auto& field : TRow{{"CONDUCTOR", driver.name.code},
                                    {"S_CONDUCTOR", driver.name.text},
                                    {"COMBUS_PROPIO", true},
                                    {"DEPO_PREF1", tank.code},
                                    {"S_DEPO_PREF1", tank.text}}) {
        row.push_back(field);
      }
    }
    // Each vehicle's technical data, as its documents give them.
    for (const auto& field : TRow{{"NUM_CHASIS", "VS" + std::string(trailer ? "9SKO" : "2RT4") + "0A" +
                                                     std::to_string(800123 + 1111 * static_cast<int>(i))},
                                  {"CARROCERIA", std::string(trailer ? "FRIGORÍFICA" : v.type == &van ? "CERRADA" : "CAJA ABIERTA")},
                                  {"NUM_RUEDAS", std::int32_t{trailer ? 6 : v.type == &van ? 4 : 6}}}) {
      // The chassis number grows by 1111 per index, which keeps it distinct: 800123 for the first
      // truck, 805678 for the trailer. A van is recognised by the address of m.van, not by its
      // code, so v.type must point to that very object.
      row.push_back(field);
    }
    // The trailer is rented: its owner's data.
    if (trailer) {
      // The address data repeats the literals of the Propietarios row, so a change belongs in both
      // places; the postcode column is CODPOSTAL here and COD_POSTAL there.
      for (const auto& field : TRow{{"I_PROPIETARIO", owner.code},
                                    {"PROPIETARIO", owner.text},
                                    {"CIF_NIF", std::string("B09000777")},
                                    {"DIRECCION", std::string("POLÍGONO VILLALONQUÉJAR, NAVE 12")},
                                    {"TELEFONO", std::string("947300400")},
                                    {"POBLACION", std::string("BURGOS")},
                                    {"CODPOSTAL", std::string("09001")},
                                    {"PROVINCIA", std::string("BURGOS")}}) {
        row.push_back(field);
      }
    }
    // Replaces the text-only plate with one that also carries its code. The rows below that use
    // v.plate.code depend on this step, and row must already be complete.
    v.plate = AddNamed(t, "Matriculas", "MATRICULA", v.plate.text, row);
    if (trailer) {
      trailer_code = t.Append("Remolques", {{"MATRICULA", v.plate.text},
                             {"COD_MATRI", v.plate.code},
                             {"KILOMETROS", v.km},
                             {"EMPRESA", v.company->code},
                             {"S_EMPRESA", v.company->text},
                             {"COD_UNIDAD", v.unit}});
      continue;
    }
    FuelAndDriver(m, v, driver);
    // The first truck's allotment: a fire extinguisher bought outside the
    // warehouse.
    if (i == 0) {
      // One unit at 45.00 with no discount; the quantity and price are written again in the row
      // below and must match these arguments.
      const TLineMoney money = LineMoney(1, 45.0, 0, m.rates.tax);
      t.Append("Dotacion", {{"MATRICULA", v.plate.code},
                            {"S_MATRICULA", v.plate.text},
                            {"COD_UNIDAD", v.unit},
                            {"TIPO_VEHI", v.type->code},
                            {"S_TIPOVEHI", v.type->text},
                            {"S_HERRAMIENTA", std::string("EXTINTOR 6 KG")},
                            {"FECHA_ALTA", day(-kSampleOldestDays + 30)},
                            {"TIPO", std::string("POLVO ABC")},
                            {"MEDIDA", std::string("6 KG")},
                            {"CANTIDAD", 1.0},
                            {"PRECIO", 45.0},
                            {"IMPORTE", money.amount},
                            {"DESCUENTO", money.discount},
                            {"BASE_IMPONIBLE", money.base},
                            {"TIPO_IMPUESTO", m.rates.tax_code},
                            {"IMPUESTOS", money.tax},
                            {"TOTAL", money.total},
                            {"DESCONT_ALMA", false}});
    }
  }
  // The sweeper stays out of m.vehicles, so back() still yields the trailer when Rutas asks for
  // it.
  VehiculoHoras(m);
}

// ---- The street sweeper: its maintenance counted in hours (CONTROL_MANTTO
// 1), no kilometres; diesel from the main tank, its driver.
void VehiculoHoras(TMuestra& m) {
  TSampleTables& t = m.t;
  // Type, make and model are stored in m because v keeps pointers to them, which locals would
  // leave dangling. The make comes before the model, whose row carries the make's code.
  m.sweeper_type = AddNamed(t, "TipoVehi", "TIPO_VEHI", "BARREDORA");
  m.sweeper_make = AddNamed(t, "Marcas", "MARCA", "RAVO");
  m.sweeper_model = AddNamed(t, "Modelos", "MODELO", "540",
                             {{"CODMARCA", m.sweeper_make.code}, {"S_MARCA", m.sweeper_make.text}});
  TVehicle& v = m.sweeper;
  v.unit = "U-06";
  v.company = &m.companies[1];
  v.type = &m.sweeper_type;
  v.make = &m.sweeper_make;
  v.model = &m.sweeper_model;
  // Against the starting 1200 hours in the row below, this reading means 236.5 hours worked.
  v.hours = 1436.5;
  const TPerson& driver = m.people.at(2);
  TRow row = VehicleNames(v);
  // The fixed values continue the fleet's sequences as if this were index 6: 120 days is 6 times
  // 20, and the chassis ending 806789 is 800123 plus 6 times 1111.
  row.insert(row.end(), {{"LOCALIZACION", m.base.code},
                         {"S_LOCALIZACION", m.base.text},
                         {"HORAS_INICIO", 1200.0},
                         {"TOTAL_HORAS", v.hours},
                         {"FECHA_MATRICULA", m.day(-kSampleOldestDays + 120)},
                         {"FECHA_ALTA", m.day(-kSampleOldestDays)},
                         {"REMOLQUE", false},
                         {"S_REMOLQUE", "NO"},
                         {"ESTADO_VEHI", "0"},
                         {"CONTROL_MANTTO", std::int32_t{1}},
                         {"DISPONIBLE", true},
                         {"CONDUCTOR", driver.name.code},
                         {"S_CONDUCTOR", driver.name.text},
                         {"COMBUS_PROPIO", true},
                         {"DEPO_PREF1", m.tank.code},
                         {"S_DEPO_PREF1", m.tank.text},
                         {"NUM_CHASIS", std::string("ZR9540B0A806789")},
                         {"CARROCERIA", std::string("BARREDORA DE ASPIRACIÓN")},
                         {"NUM_RUEDAS", std::int32_t{4}}});
  // FuelAndDriver follows this call, as in Vehiculos, so that it receives a vehicle whose plate
  // already has its code.
  v.plate = AddNamed(t, "Matriculas", "MATRICULA", "E-4321-BCF", row);
  FuelAndDriver(m, v, driver);
}

}  // namespace schema::muestra
