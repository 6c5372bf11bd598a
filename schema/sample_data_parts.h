// The parts of the sample data set (sample_data.h): what the parts share
// and each module's part. Each module's rows are written by its own part,
// in its own file (sample_data_<module>.cpp), and the parts run in the order
// of PartesMuestra(): the catalogues and people before the vehicles that
// name them, the vehicles and articles before the records that use them. A
// module that joins the sample data set adds its part there. The large
// fleet (sample_scale.h) is split the same way.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "schema/sample_data.h"
#include "schema/sample_data_writer.h"

namespace schema::muestra {

using sample::LineMoney;
using sample::TDay;
using sample::TLineMoney;
using sample::TRow;
using sample::TSampleTables;

// A row appended and the text other rows copy from it.
struct TNamed {
  std::int32_t code = 0;
  std::string text;
};

TNamed AddNamed(TSampleTables& tables, const std::string& table, const std::string& field, const std::string& text,
                TRow more = {});

struct TVehicle {
  TNamed plate;  // MATRICULA
  std::string unit;
  const TNamed* company;
  const TNamed* type;
  const TNamed* make;
  const TNamed* model;
  std::int32_t km = 0;
  double hours = 0;
};

struct TPerson {
  TNamed name;
  const TNamed* company;
  double hourly = 0;
};

struct TArticle {
  TNamed name;
  std::string reference;
  const TNamed* supplier;
  const TNamed* group;
  double price = 0;
};

// The rates the sample lines use, looked up in the base catalogues.
struct TRates {
  std::int32_t tax_code = 0;
  double tax = 21;
  std::int32_t discount_code = 0;
  double discount = 5;
};

// What one part writes and later parts name (a part's rows point into it:
// it stays where it is for the whole run).
struct TMuestra {
  TMuestra(TSampleTables& tablas, engine::TEngineDate hoy) : t(tablas), today(hoy) {}
  TMuestra(const TMuestra&) = delete;
  TMuestra& operator=(const TMuestra&) = delete;
  TDay day(int offset) const { return TDay{today + offset}; }

  TSampleTables& t;
  const engine::TEngineDate today;
  TRates rates;
  // The notice margins in force (Config).
  int licence_margin = 0, control_margin = 0, km_margin = 0;
  double tank_minimum = 0;
  // Catalogues.
  std::array<TNamed, 2> companies{};
  TNamed truck, van, semi, volvo, mercedes, schmitz, fh, actros, sprinter, cargobull, base;
  std::array<TNamed, 2> workshops{}, suppliers{};
  TNamed driver_job, mechanic_job, filters, oils, brakes;
  std::array<TNamed, 4> tasks{};
  TNamed itv, insurance, itv_station, insurer;
  std::string diesel_text = "GASÓLEO", card_text = "TARJETA";
  std::int32_t diesel = 0, card = 0;
  // People, the main tank, vehicles (the trailer last) and articles.
  std::vector<TPerson> people;
  TNamed tank;
  std::vector<TVehicle> vehicles;
  std::int32_t trailer_code = 0;  // the trailer's Remolques row
  // A street sweeper that counts its work in hours, not kilometres (kept
  // out of `vehicles`, whose parts count on trucks, vans and the trailer),
  // with its type, make and model.
  TVehicle sweeper;
  TNamed sweeper_type, sweeper_make, sweeper_model;
  std::vector<TArticle> articles;
  // The first truck's latest route sheet: the kilometres it runs, and the
  // litres it took from the main tank at the base before leaving (its
  // route fuel line; the tank's stock and pump meter count them, and the
  // truck's next refuelling starts from there).
  std::int32_t route_run = 400;
  double route_litres = 30;
  // The litres the vehicles' six refuellings and the forklift's two take
  // from the main tank, each with its issue out of it as the refuelling's
  // Accept writes it; with the route fuel line's, what the tank's stock
  // and pump meter count.
  std::array<double, 6> refuel_litres{150, 160, 170, 180, 190, 200};
  std::array<double, 2> forklift_litres{40, 50};
  double MainTankOut() const;
  // The vehicles given a history row (HistoMatriculas), each once.
  std::vector<std::int32_t> history_vehicles;
};

// The labour line and parts lines of a record; their money is worked out
// before the record is written, so the record carries their sums.
using TParts = std::vector<std::pair<const TArticle*, double>>;
struct TTotals {
  double labour = 0, parts = 0;
};
TTotals TotalsOf(const TMuestra& m, const TPerson& mechanic, double hours, const TParts& parts);
// A record's labour line and parts lines; `family_name` false for a parts
// table without the family's name (the breakdowns' parts history).
void Lines(TMuestra& m, const std::string& labour_table, const std::string& parts_table, const std::string& key,
           std::int32_t record, const TVehicle& v, engine::TEngineDate date, const TPerson& mechanic, double hours,
           const TParts& parts, bool family_name = true);
// A vehicle's unit code and its company, type, make and model with their
// texts, as its own row and its copies name them.
TRow VehicleNames(const TVehicle& v);
// The vehicle's fields a route sheet and an issue out of the tank copy.
TRow VehicleCopy(const TVehicle& v);
// An issue out of the main tank (SaleCombus) for a fuel line that draws on
// it: the litres at their price on the day, the tank and its fuel, and
// `owner`'s fields (the owning record's code, the vehicle's or machine's
// fields, the readings). The tank's stock counts it already.
void TankIssue(TMuestra& m, TDay day, double litres, double price, const TRow& owner);
// A vehicle's fuel (diesel from the main tank) and its driver's rows.
void FuelAndDriver(TMuestra& m, const TVehicle& v, const TPerson& driver);
// The vehicle's history row (HistoMatriculas), as a move to history
// writes it; written once however many history records name the vehicle.
void HistoVehiculo(TMuestra& m, const TVehicle& v);
// A warehouse movement's row: the article, its family under the table's own
// field names, and the line's money.
TRow WarehouseLine(const TMuestra& m, const TArticle& a, double quantity, int days_ago, const char* family,
                   const char* family_text);

// One module's part of the sample data set.
struct TParteMuestra {
  const char* modulo;
  void (*escribir)(TMuestra& muestra);
};
// The parts in the order they run.
const std::vector<TParteMuestra>& PartesMuestra();

// The parts, by module (each in sample_data_<module>.cpp).
void Catalogos(TMuestra& m);           // catalogues
void Personal(TMuestra& m);            // personnel
void Epi(TMuestra& m);                 // protective equipment
void Depositos(TMuestra& m);           // fuel: the tanks
void Vehiculos(TMuestra& m);           // vehicles (the sweeper last)
void Articulos(TMuestra& m);           // warehouse: the articles
void Mantenimiento(TMuestra& m);       // maintenance
void Averias(TMuestra& m);             // breakdowns
void Repostajes(TMuestra& m);          // fuel: the refuellings
void Controles(TMuestra& m);           // controls
void Lecturas(TMuestra& m);            // controls: the readings
void MovimientosAlmacen(TMuestra& m);  // warehouse: entries, issues, returns
void Compras(TMuestra& m);             // purchasing
void Equipos(TMuestra& m);             // equipment
void ControlesEqui(TMuestra& m);       // equipment: the machines' controls
void Ruedas(TMuestra& m);              // tyres
void Rutas(TMuestra& m);               // routes
void Accidentes(TMuestra& m);          // incidents

}  // namespace schema::muestra
