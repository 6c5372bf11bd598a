// The sample data set's vehicles: five with engine and fuel, one trailer
// (rented, with its owner); the first truck's allotment.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

// ---- Vehicles: five with engine and fuel, one trailer.
void Vehiculos(TMuestra& m) {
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
  const std::string& diesel_text = m.diesel_text;
  const std::int32_t diesel = m.diesel;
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
    const TPerson& driver = people[i % 3];
    TRow row = {{"COD_UNIDAD", v.unit},
                {"EMPRESA", v.company->code},
                {"S_EMPRESA", v.company->text},
                {"TIPO_VEHI", v.type->code},
                {"S_TIPOVEHI", v.type->text},
                {"MARCA", v.make->code},
                {"S_MARCA", v.make->text},
                {"MODELO", v.model->code},
                {"S_MODELO", v.model->text},
                {"LOCALIZACION", base.code},
                {"S_LOCALIZACION", base.text},
                {"KM_INICIO", v.km - 40000},
                {"KILOMETROS", v.km},
                {"FECHA_MATRICULA", day(-kSampleOldestDays + 20 * static_cast<int>(i))},
                {"FECHA_ALTA", day(-kSampleOldestDays)},
                {"REMOLQUE", trailer},
                {"S_REMOLQUE", trailer ? "SI" : "NO"},
                {"ESTADO_VEHI", "0"},  // in service: listed by the vehicles page's first show
                {"CONTROL_MANTTO", 0},
                {"DISPONIBLE", true}};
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
      row.push_back(field);
    }
    // The trailer is rented: its owner's data.
    if (trailer) {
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
    t.Append("CombusVehi", {{"COMBUSTIBLE", diesel_text},
                            {"COD_COMBUS", diesel},
                            {"MATRICULA", v.plate.code},
                            {"S_MATRICULA", v.plate.text},
                            {"COD_UNIDAD", v.unit},
                            {"COMBUS_PROPIO", true},
                            {"ORDEN_COMBUS", std::int32_t{1}},
                            {"DEPO_PREF", tank.code},
                            {"S_DEPO_PREF", tank.text}});
    // The first truck's allotment: a fire extinguisher bought outside the
    // warehouse.
    if (i == 0) {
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
    t.Append("ConductorVehi", {{"MATRICULA", v.plate.code},
                               {"COD_CONDUCTOR", driver.name.code},
                               {"CONDUCTOR", driver.name.text},
                               {"TELEFONO", std::string("947100200")},
                               {"MOVIL", std::string("600100200")}});
  }
}

}  // namespace schema::muestra
