// The sample data set's run: the tables held open, the rates and notice
// margins read once, and each module's part in turn (sample_data_parts.h);
// the helpers the parts share.
#include "schema/sample_data.h"

#include <cstdint>
#include <string>
#include <vector>

#include "schema/sample_data_parts.h"
#include "schema/sample_data_writer.h"

namespace schema {
namespace muestra {

// Puts the name field ahead of the caller's extra fields, appends the row, and pairs the code that
// Append returns with the same text. Later parts write that code and its S_ copy from the pair,
// without reading the table again.
TNamed AddNamed(TSampleTables& tables, const std::string& table, const std::string& field, const std::string& text,
                TRow more) {
  more.insert(more.begin(), {field, text});
  return {tables.Append(table, more), text};
}

// Carries the company but not the plate, which HistoVehiculo adds under that table's own field
// names. The type's text goes under S_TIPOVEHI here and under S_TIPO_VEHI in VehicleCopy, so the
// two rows are not interchangeable. The company, type, make and model pointers are followed
// unchecked and must be set.
TRow VehicleNames(const TVehicle& v) {
  return {{"COD_UNIDAD", v.unit},         {"EMPRESA", v.company->code}, {"S_EMPRESA", v.company->text},
          {"TIPO_VEHI", v.type->code},    {"S_TIPOVEHI", v.type->text}, {"MARCA", v.make->code},
          {"S_MARCA", v.make->text},      {"MODELO", v.model->code},    {"S_MODELO", v.model->text}};
}

// The counterpart of VehicleNames for tables that want the plate's code and text but no company.
TRow VehicleCopy(const TVehicle& v) {
  return {{"MATRICULA", v.plate.code},
          {"S_MATRICULA", v.plate.text},
          {"COD_UNIDAD", v.unit},
          {"MARCA", v.make->code},
          {"S_MARCA", v.make->text},
          {"MODELO", v.model->code},
          {"S_MODELO", v.model->text},
          {"TIPO_VEHI", v.type->code},
          {"S_TIPO_VEHI", v.type->text}};
}

// Reads m.diesel, which Catalogos looks up, and m.tank, so both must be filled before the first
// call.
void FuelAndDriver(TMuestra& m, const TVehicle& v, const TPerson& driver) {
  m.t.Append("CombusVehi", {{"COMBUSTIBLE", m.diesel_text},
                            {"COD_COMBUS", m.diesel},
                            {"MATRICULA", v.plate.code},
                            {"S_MATRICULA", v.plate.text},
                            {"COD_UNIDAD", v.unit},
                            {"COMBUS_PROPIO", true},
                            {"ORDEN_COMBUS", std::int32_t{1}},
                            {"DEPO_PREF", m.tank.code},
                            {"S_DEPO_PREF", m.tank.text}});
  // The driver's code goes in COD_CONDUCTOR and the name in CONDUCTOR; in Averias it is CONDUCTOR
  // that holds the code.
  m.t.Append("ConductorVehi", {{"MATRICULA", v.plate.code},
                               {"COD_CONDUCTOR", driver.name.code},
                               {"CONDUCTOR", driver.name.text},
                               {"TELEFONO", std::string("947100200")},
                               {"MOVIL", std::string("600100200")}});
}

// Keeps one history copy per vehicle, however many of its records pass to the history. Averias and
// Lecturas both ask for the first vehicle: the second call finds its code in m.history_vehicles
// and returns without a row.
void HistoVehiculo(TMuestra& m, const TVehicle& v) {
  for (std::int32_t code : m.history_vehicles) {
    if (code == v.plate.code) return;
  }
  m.history_vehicles.push_back(v.plate.code);
  // In this table MATRICULA is the plate's text and COD_MATRI its code, whereas the line tables
  // keep the code in MATRICULA.
  TRow row = {{"COD_MATRI", v.plate.code}, {"MATRICULA", v.plate.text}};
  for (const auto& field : VehicleNames(v)) row.push_back(field);
  // A vehicle that counts hours carries them and how it counts: its
  // readings' history shows its hours by them.
  if (v.hours > 0) {
    row.push_back({"TOTAL_HORAS", v.hours});
    row.push_back({"CONTROL_MANTTO", std::int32_t{1}});
  }
  m.t.Append("HistoMatriculas", row);
}

// Makes the same LineMoney calls as Lines, so a record's totals equal the sum of its lines as long
// as both get the same mechanic, hours and parts. Labour takes no discount, parts take the common
// one. Two units at 50 with discount 10 and tax 21 give amount 100, base 90, tax 18.90 and total
// 108.90.
TTotals TotalsOf(const TMuestra& muestra, const TPerson& mechanic, double hours, const TParts& parts) {
  const TRates& rates = muestra.rates;
  TTotals totals;
  totals.labour = LineMoney(hours, mechanic.hourly, 0, rates.tax).total;
  for (const auto& [article, quantity] : parts) {
    totals.parts += LineMoney(quantity, article->price, rates.discount, rates.tax).total;
  }
  return totals;
}

// Writes one labour row and a parts row for each article, none if `parts` is empty. `key` names
// the field that ties the lines to their record, such as COD_AVERIA, and `record` is that record's
// code, so the caller appends the record first. The table names are parameters because Averias
// uses this for both the live and the history tables.
void Lines(TMuestra& muestra, const std::string& labour_table, const std::string& parts_table, const std::string& key,
           std::int32_t record, const TVehicle& v, engine::TEngineDate date, const TPerson& mechanic, double hours,
           const TParts& parts, bool family_name) {
  TSampleTables& t = muestra.t;
  const TRates& rates = muestra.rates;
  const TLineMoney work = LineMoney(hours, mechanic.hourly, 0, rates.tax);
  t.Append(labour_table, {{"MATRICULA", v.plate.code},
                          {"S_MATRICULA", v.plate.text},
                          {key, record},
                          {"FECHA", TDay{date}},
                          {"OPERARIO", mechanic.name.code},
                          {"S_OPERARIO", mechanic.name.text},
                          {"HORAS_TRABAJO", hours},
                          {"PRECIO_HORA", mechanic.hourly},
                          {"IMPORTE", work.amount},
                          {"DESCUENTO", work.discount},
                          {"BASE_IMPONIBLE", work.base},
                          {"TIPO_IMPUESTO", rates.tax_code},
                          {"IMPUESTOS", work.tax},
                          {"TOTAL", work.total}});
  for (const auto& [article, quantity] : parts) {
    const TLineMoney m = LineMoney(quantity, article->price, rates.discount, rates.tax);
    TRow row = {{"MATRICULA", v.plate.code},
                           {key, record},
                           {"FECHA", TDay{date}},
                           {"COD_ARTICULO", article->name.code},
                           {"REPUESTOS", article->name.text},
                           {"REFERENCIA", article->reference},
                           {"GRUPO_REPU", article->group->code},
                           {"S_GRUPO_REPU", article->group->text},
                           {"PROVEEDOR", article->supplier->code},
                           {"S_PROVEEDOR", article->supplier->text},
                           {"CANTIDAD", quantity},
                           {"PRECIO", article->price},
                           {"IMPORTE", m.amount},
                           {"TIPO_DESCUENTO", rates.discount_code},
                           {"DESCUENTO", m.discount},
                           {"BASE_IMPONIBLE", m.base},
                           {"TIPO_IMPUESTO", rates.tax_code},
                           {"IMPUESTOS", m.tax},
                           {"TOTAL", m.total},
                           {"DESCONT_ALMA", true}};
    // Drops the field from the row instead of leaving it blank; the family's code in GRUPO_REPU
    // stays. Averias asks for this with HistoRepuAver.
    if (!family_name) std::erase_if(row, [](const auto& field) { return field.first == "S_GRUPO_REPU"; });
    t.Append(parts_table, row);
  }
}

// Only builds the row; the caller appends it. The family's code and text fields are passed by
// name, so that tables naming them differently can share it. `days_ago` counts backwards: 5 gives
// day(-5), five days before today.
TRow WarehouseLine(const TMuestra& muestra, const TArticle& a, double quantity, int days_ago, const char* family,
                   const char* family_text) {
  const TRates& rates = muestra.rates;
  const auto day = [&muestra](int offset) { return muestra.day(offset); };
  const TLineMoney m = LineMoney(quantity, a.price, rates.discount, rates.tax);
  return TRow{{"COD_ARTICULO", a.name.code},
              {"ARTICULO", a.name.text},
              {"REFERENCIA", a.reference},
              {"FECHA", day(-days_ago)},
              {family, a.group->code},
              {family_text, a.group->text},
              {"PROVEEDOR", a.supplier->code},
              {"S_PROVEEDOR", a.supplier->text},
              {"CANTIDAD", quantity},
              {"PRECIO", a.price},
              {"IMPORTE", m.amount},
              {"TIPO_DESCUENTO", rates.discount_code},
              {"DESCUENTO", m.discount},
              {"BASE_IMPONIBLE", m.base},
              {"TIPO_IMPUESTO", rates.tax_code},
              {"IMPUESTOS", m.tax},
              {"TOTAL", m.total}};
}

// The order is a dependency chain, since each part reads from TMuestra what earlier ones left
// there. Averias, for one, indexes the workshops, people, vehicles and articles, and ControlesEqui
// writes nothing unless its machine is already in Equipos1. A new part goes after those that fill
// what it reads. The names repeat, "fuel" for two parts, so a name does not identify one entry.
const std::vector<TParteMuestra>& PartesMuestra() {
  static const std::vector<TParteMuestra> partes = {
      {"catalogues", Catalogos},
      {"personnel", Personal},
      {"ppe", Epi},
      {"fuel", Depositos},
      {"vehicles", Vehiculos},
      {"warehouse", Articulos},
      {"maintenance", Mantenimiento},
      {"breakdowns", Averias},
      {"incidents", Accidentes},
      // The route sheets before the refuellings: a route's fuel line was
      // carried into its refuelling record before the truck's next one.
      {"routes", Rutas},
      {"fuel", Repostajes},
      {"controls", Controles},
      {"controls", Lecturas},
      {"warehouse", MovimientosAlmacen},
      {"purchasing", Compras},
      {"equipment", Equipos},
      {"equipment", ControlesEqui},
      {"tyres", Ruedas},
  };
  return partes;
}

}  // namespace muestra

// The span exceeds a year, so the result can be two calendar years back: from 15 January 2024, 400
// days earlier is 11 December 2022, giving 2022.
int SampleOldestYear(engine::TEngineDate today) { return engine::DecodeDate(today - kSampleOldestDays).year; }

// Settles the rates and margins first, because the parts copy them into their rows as they go.
// Nothing is caught here, so an exception in one part stops the parts after it.
void EscribirDatosPrueba(engine::TDataSession& session, const std::string& folder,
                         const TSampleOptions& options) {
  sample::TSampleTables t(session, folder, options.table_password);
  muestra::TMuestra m(t, options.today);
  muestra::TRates& rates = m.rates;
  // The code is searched by the rate already in `rates`; 0 means that the catalogue has no row
  // with it.
  rates.tax_code = t.CodeOfRate("Impuestos", "IMPUESTOS", rates.tax);
  rates.discount_code = t.CodeOfRate("Descuentos", "DESCUENTO", rates.discount);
  if (rates.tax_code == 0) rates.tax = 0;  // a code without a row reads as 0
  // Code and rate drop to 0 together, so the money in a line agrees with the code beside it: an
  // amount of 100 then keeps a base of 100.
  if (rates.discount_code == 0) rates.discount = 0;
  // The notice margins in force: the sample's expiring items fall inside
  // them whatever Config holds (an empty margin reads as 0: due today).
  m.licence_margin = static_cast<int>(t.FirstNumber("Config", "DIAS_PER_CON"));
  // The cast cuts any fraction. Controles takes the smaller of this margin and 10 days for its
  // expiring insurance: 30 gives 10, 5 gives 5.
  m.control_margin = static_cast<int>(t.FirstNumber("Config", "DIAS_SEG"));
  m.km_margin = static_cast<int>(t.FirstNumber("Config", "KMANTELACION"));
  m.tank_minimum = t.FirstNumber("Config", "DEP_COMBUS");
  // The same `m` goes through the whole list, which is how one part's codes reach the next.
  for (const muestra::TParteMuestra& parte : muestra::PartesMuestra()) parte.escribir(m);
}

}  // namespace schema
