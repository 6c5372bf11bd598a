// The rows of the sample data set. Each block appends one kind of row and
// keeps what later blocks copy (codes and texts), so every code and every
// S_ copy is taken from the row it names rather than typed twice.
#include "schema/sample_data.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "schema/sample_data_writer.h"

namespace schema {
namespace {

using sample::TDay;
using sample::TRow;
using sample::TSampleTables;

// A row appended and the text other rows copy from it.
struct TNamed {
  std::int32_t code = 0;
  std::string text;
};

TNamed AddNamed(TSampleTables& tables, const std::string& table, const std::string& field,
                const std::string& text, TRow more = {}) {
  more.insert(more.begin(), {field, text});
  return {tables.Append(table, more), text};
}

using sample::LineMoney;
using sample::TLineMoney;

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

}  // namespace

int SampleOldestYear(engine::TEngineDate today) { return engine::DecodeDate(today - kSampleOldestDays).year; }

void EscribirDatosPrueba(engine::TDataSession& session, const std::string& folder,
                         const TSampleOptions& options) {
  TSampleTables t(session, folder, options.table_password);
  const engine::TEngineDate today = options.today;
  auto day = [today](int offset) { return TDay{today + offset}; };

  TRates rates;
  rates.tax_code = t.CodeOfRate("Impuestos", "IMPUESTOS", rates.tax);
  rates.discount_code = t.CodeOfRate("Descuentos", "DESCUENTO", rates.discount);
  if (rates.tax_code == 0) rates.tax = 0;  // a code without a row reads as 0
  if (rates.discount_code == 0) rates.discount = 0;
  // The notice margins in force: the sample's expiring items fall inside
  // them whatever Config holds (an empty margin reads as 0: due today).
  const int licence_margin = static_cast<int>(t.FirstNumber("Config", "DIAS_PER_CON"));
  const int control_margin = static_cast<int>(t.FirstNumber("Config", "DIAS_SEG"));
  const int km_margin = static_cast<int>(t.FirstNumber("Config", "KMANTELACION"));
  const double tank_minimum = t.FirstNumber("Config", "DEP_COMBUS");

  // ---- Catalogues.
  const std::array<TNamed, 2> companies = {
      AddNamed(t, "Empresas", "EMPRESA", "TRANSPORTES NORTE, S.L.",
               {{"POBLACION", std::string("BURGOS")},
                {"PROVINCIA", std::string("BURGOS")},
                {"CIF_NIF", std::string("B09000001")}}),
      AddNamed(t, "Empresas", "EMPRESA", "LOGÍSTICA SUR, S.A.",
               {{"POBLACION", std::string("SEVILLA")},
                {"PROVINCIA", std::string("SEVILLA")},
                {"CIF_NIF", std::string("A41000002")}}),
  };
  const TNamed truck = AddNamed(t, "TipoVehi", "TIPO_VEHI", "CAMIÓN");
  const TNamed van = AddNamed(t, "TipoVehi", "TIPO_VEHI", "FURGONETA");
  const TNamed semi = AddNamed(t, "TipoVehi", "TIPO_VEHI", "SEMIRREMOLQUE");
  const TNamed volvo = AddNamed(t, "Marcas", "MARCA", "VOLVO");
  const TNamed mercedes = AddNamed(t, "Marcas", "MARCA", "MERCEDES-BENZ");
  const TNamed schmitz = AddNamed(t, "Marcas", "MARCA", "SCHMITZ");
  auto model = [&t](const std::string& name, const TNamed& make) {
    return AddNamed(t, "Modelos", "MODELO", name, {{"CODMARCA", make.code}, {"S_MARCA", make.text}});
  };
  const TNamed fh = model("FH 500", volvo);
  const TNamed actros = model("ACTROS 1845", mercedes);
  const TNamed sprinter = model("SPRINTER 316", mercedes);
  const TNamed cargobull = model("S.KO COOL", schmitz);
  const TNamed base = AddNamed(t, "LocaVehi", "LOCALIZACION", "BASE CENTRAL");
  const std::array<TNamed, 2> workshops = {
      AddNamed(t, "Talleres", "TALLER", "TALLERES MECÁNICOS RUIZ"),
      AddNamed(t, "Talleres", "TALLER", "FRENOS Y NEUMÁTICOS DEL NORTE")};
  const std::array<TNamed, 2> suppliers = {
      AddNamed(t, "Proveedores", "PROVEEDOR", "RECAMBIOS GARCÍA, S.L.",
               {{"POBLACION", std::string("BURGOS")},
                {"TELEFONO", std::string("947000001")},
                {"DESCUENTO", rates.discount_code},
                {"TIPO_DESCUENTO", rates.discount}}),
      AddNamed(t, "Proveedores", "PROVEEDOR", "LUBRICANTES IBÉRICOS, S.A.",
               {{"POBLACION", std::string("MADRID")}, {"TELEFONO", std::string("910000002")}}),
  };
  const TNamed driver_job = AddNamed(t, "Cargos", "CARGO", "CONDUCTOR");
  const TNamed mechanic_job = AddNamed(t, "Cargos", "CARGO", "MECÁNICO");
  const TNamed filters = AddNamed(t, "GruposRepu", "GRUPO", "FILTROS");
  const TNamed oils = AddNamed(t, "GruposRepu", "GRUPO", "LUBRICANTES");
  const TNamed brakes = AddNamed(t, "GruposRepu", "GRUPO", "FRENOS");
  const std::array<TNamed, 4> tasks = {AddNamed(t, "TareasMantto", "TAREA", "CAMBIO DE ACEITE"),
                                       AddNamed(t, "TareasMantto", "TAREA", "CAMBIO DE FILTROS"),
                                       AddNamed(t, "TareasMantto", "TAREA", "REVISIÓN DE FRENOS"),
                                       AddNamed(t, "TareasMantto", "TAREA", "ENGRASE GENERAL")};
  const TNamed itv = AddNamed(t, "Controles", "CONTROL", "ITV");
  const TNamed insurance = AddNamed(t, "Controles", "CONTROL", "SEGURO");
  const TNamed itv_station = AddNamed(t, "EmpreServ", "EMPRESA", "ESTACIÓN ITV BURGOS");
  const TNamed insurer = AddNamed(t, "EmpreServ", "EMPRESA", "SEGUROS LA PREVISORA");
  const std::string diesel_text = "GASÓLEO";
  const std::int32_t diesel = t.CodeOfText("Combustibles", "COMBUSTIBLE", diesel_text);
  const std::string card_text = "TARJETA";
  const std::int32_t card = t.CodeOfText("FormaPagoCombus", "FORMA_PAGO", card_text);

  // ---- People: three drivers and two mechanics; the second driver's
  // licence expires inside the licence notice margin.
  const int expiring_licence = std::min(licence_margin, 20);
  constexpr std::int32_t kLicenceYears = 10;
  std::vector<TPerson> people;
  struct TPersonSeed {
    const char* name;
    const char* nif;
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
    if (p.hourly > 0) row.push_back({"PRECIO_HORA", p.hourly});
    people.push_back({AddNamed(t, "Conductores", "CONDUCTOR", p.name, row), &companies[p.company], p.hourly});
  }
  {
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

  // ---- Protective equipment: two catalogue items, one of each handed to
  // the first driver, both far from their expiry.
  {
    const TNamed gloves = AddNamed(t, "EquiposEpi", "EQUIPO", "GUANTES DE TRABAJO",
                                   {{"VIDA", 1}, {"TIEMPO", std::string("A")}, {"S_VIDA", std::string("1 AÑOS")},
                                    {"PRECIO", 12.5}, {"TOTAL", 12.5}});
    const TNamed boots = AddNamed(t, "EquiposEpi", "EQUIPO", "BOTAS DE SEGURIDAD",
                                  {{"VIDA", 12}, {"TIEMPO", std::string("M")}, {"S_VIDA", std::string("12 MESES")},
                                   {"PRECIO", 7.5}, {"TOTAL", 7.5}});
    const TPerson& p = people[0];
    struct TIssueSeed {
      const TNamed* item;
      int delivered;
      int expires;
      const char* life;
      int years_or_months;
      const char* unit;
      double price;
    };
    for (const TIssueSeed& s : {TIssueSeed{&gloves, -30, 335, "1 AÑOS", 1, "A", 12.5},
                                TIssueSeed{&boots, -60, 305, "12 MESES", 12, "M", 7.5}}) {
      t.Append("DatosEpi", {{"FECHAENTREGA", day(s.delivered)},
                            {"FECHACADUCA", day(s.expires)},
                            {"CANTIDAD", 1.0},
                            {"S_EQUIPO", s.item->text},
                            {"COD_EQUIPO", s.item->code},
                            {"PERSONAL", p.name.code},
                            {"S_PERSONAL", p.name.text},
                            {"EMPRESA", p.company->code},
                            {"S_EMPRESA", p.company->text},
                            {"NIF", std::string("12345678Z")},
                            {"CARGO", driver_job.code},
                            {"S_CARGO", driver_job.text},
                            {"ESTADO_PERSONA", std::string("0")},
                            {"DESCONT_ALMA", false},
                            {"VIDA", s.years_or_months},
                            {"TIEMPO", std::string(s.unit)},
                            {"S_VIDA", std::string(s.life)},
                            {"PRECIO", s.price},
                            {"IMPORTE", s.price},
                            {"BASE_IMPONIBLE", s.price},
                            {"TOTAL", s.price},
                            {"ACCION", std::string(" ")}});
    }
  }

  // ---- Tanks: the second is at its minimum.
  const TNamed tank = AddNamed(t, "DepoCombus", "DEPOSITO", "DEPÓSITO PRINCIPAL",
                               {{"COMBUSTIBLE", diesel},
                                {"CANTIDAD", 12000.0},
                                {"PRECIO", 1.25},
                                {"PRECIO_ORI", 1.25},
                                {"IMPORTE", 15000.0},
                                {"IMPORTE_MONEDA", 15000.0}});
  AddNamed(t, "DepoCombus", "DEPOSITO", "DEPÓSITO RESERVA",
           {{"COMBUSTIBLE", diesel},
            {"CANTIDAD", tank_minimum},
            {"PRECIO", 1.25},
            {"PRECIO_ORI", 1.25},
            {"IMPORTE", tank_minimum * 1.25},
            {"IMPORTE_MONEDA", tank_minimum * 1.25}});

  // ---- Vehicles: five with engine and fuel, one trailer.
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
  std::vector<TVehicle> vehicles;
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
  std::int32_t trailer_code = 0;  // the trailer's Remolques row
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
    t.Append("ConductorVehi", {{"MATRICULA", v.plate.code},
                               {"COD_CONDUCTOR", driver.name.code},
                               {"CONDUCTOR", driver.name.text},
                               {"TELEFONO", std::string("947100200")},
                               {"MOVIL", std::string("600100200")}});
  }

  // ---- Articles: the fifth is below its minimum.
  std::vector<TArticle> articles;
  struct TArticleSeed {
    const char* name;
    const char* reference;
    int supplier;
    const TNamed* group;
    double price, stock, minimum;
  };
  for (const TArticleSeed& a :
       {TArticleSeed{"FILTRO DE ACEITE", "FA-100", 0, &filters, 18.40, 24, 4},
        TArticleSeed{"FILTRO DE AIRE", "FAI-220", 0, &filters, 42.00, 10, 2},
        TArticleSeed{"ACEITE MOTOR 10W40 (LITRO)", "AC-1040", 1, &oils, 6.50, 180, 40},
        TArticleSeed{"PASTILLAS DE FRENO DELANTERAS", "PF-330", 0, &brakes, 96.00, 6, 2},
        TArticleSeed{"DISCO DE FRENO", "DF-410", 0, &brakes, 135.00, 1, 2}}) {
    const TNamed& supplier = suppliers[a.supplier];
    // The stock's value, as the article editor works it out.
    const TLineMoney value = LineMoney(a.stock, a.price, rates.discount, rates.tax);
    const TNamed name = AddNamed(t, "StockRep", "ARTICULO", a.name,
                                 {{"REFERENCIA", std::string(a.reference)},
                                  {"PROVEEDOR", supplier.code},
                                  {"S_PROVEEDOR", supplier.text},
                                  {"GRUPO", a.group->code},
                                  {"S_GRUPO", a.group->text},
                                  {"CANTIDAD", a.stock},
                                  {"PRECIO", a.price},
                                  {"STOCK_MINIMO", a.minimum},
                                  {"F_STOCK_MINIMO", true},
                                  {"TIPO_IMPUESTO", rates.tax_code},
                                  {"TIPO_DESCUENTO", rates.discount_code},
                                  {"IMPORTE", value.amount},
                                  {"DESCUENTO", value.discount},
                                  {"BASE_IMPONIBLE", value.base},
                                  {"IMPUESTOS", value.tax},
                                  {"TOTAL", value.total}});
    articles.push_back({name, a.reference, &supplier, a.group, a.price});
    if (a.stock < a.minimum) {
      t.Append("StockMinRep", {{"ARTICULO", name.text},
                               {"COD_ARTI", name.code},
                               {"REFERENCIA", std::string(a.reference)},
                               {"S_GRUPO", a.group->text},
                               {"S_PROVEEDOR", supplier.text},
                               {"CANTIDAD", a.stock},
                               {"STOCK_MINIMO", a.minimum}});
    }
  }

  // ---- Maintenance: intervals per vehicle type (the four tasks for
  // trucks, two for vans), and each vehicle's own copy of its type's, as a
  // new vehicle inherits them.
  const std::array<std::int32_t, 4> interval_km = {30000, 60000, 90000, 15000};
  const std::array<std::int32_t, 4> interval_months = {12, 12, 24, 6};
  struct TIntervalSeed {
    const TNamed* type;
    std::size_t task;
  };
  std::vector<TIntervalSeed> intervals;
  for (std::size_t i = 0; i < tasks.size(); ++i) intervals.push_back({&truck, i});
  for (std::size_t i : {std::size_t{0}, std::size_t{3}}) intervals.push_back({&van, i});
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
      if (seed.type != v.type) continue;
      TRow row = interval_row(seed);
      row.push_back({"MATRICULA", v.plate.code});
      row.push_back({"S_MATRICULA", v.plate.text});
      t.Append("IntervalosMantto", row);
    }
  }

  // The labour line and parts lines of a record; their money is worked
  // out before the record is written, so the record carries their sums.
  using TParts = std::vector<std::pair<const TArticle*, double>>;
  struct TTotals {
    double labour = 0, parts = 0;
  };
  auto totals_of = [&](const TPerson& mechanic, double hours, const TParts& parts) {
    TTotals totals;
    totals.labour = LineMoney(hours, mechanic.hourly, 0, rates.tax).total;
    for (const auto& [article, quantity] : parts) {
      totals.parts += LineMoney(quantity, article->price, rates.discount, rates.tax).total;
    }
    return totals;
  };
  auto lines = [&](const std::string& labour_table, const std::string& parts_table, const std::string& key,
                   std::int32_t record, const TVehicle& v, engine::TEngineDate date, const TPerson& mechanic,
                   double hours, const TParts& parts) {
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
      t.Append(parts_table, {{"MATRICULA", v.plate.code},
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
                             {"DESCONT_ALMA", true}});
    }
  };

  // Three maintenance records of three trucks, one task each, and the next
  // due of that task; the first truck's next oil change is due within the
  // km margin, which puts it on the maintenance notice (QMantto).
  struct TMaintenanceSeed {
    std::size_t vehicle;
    std::size_t task;
    int days_ago;
    std::int32_t km_ago;
    std::size_t workshop;
    std::size_t mechanic;
    double hours;
    TParts parts;
  };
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
    const std::int32_t km = v.km - m.km_ago;
    const TTotals totals = totals_of(mechanic, m.hours, m.parts);
    const std::int32_t code = t.Append("Mantenimiento", {{"MATRICULA", v.plate.code},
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
                                                         {"TOTAL_MANTTO", totals.labour + totals.parts}});
    lines("HorasRepMantto", "RepuMantto", "COD_MANTTO", code, v, date, mechanic, m.hours, m.parts);
    t.Append("TareasManttoRealizadas", {{"MATRICULA", v.plate.code},
                                        {"S_MATRICULA", v.plate.text},
                                        {"TAREA", task.code},
                                        {"S_TAREA", task.text},
                                        {"FECHA", TDay{date}},
                                        {"COD_MANTTO", code}});
    const std::int32_t next_km = km + interval_km[m.task];
    const engine::TEngineDate next_date = date + 30 * interval_months[m.task];
    t.Append("ProxMantto", {{"MATRICULA", v.plate.code},
                            {"TAREA", task.text},
                            {"COD_TAREA", task.code},
                            {"COD_MANTTO", code},
                            {"FECHA", TDay{date}},
                            {"KILOMETROS", km},
                            {"FECHAPROXMANTTO", TDay{next_date}},
                            {"KMPROXMANTTO", next_km}});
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

  // ---- Breakdowns: one closed, one still in the workshop.
  struct TBreakdownSeed {
    std::size_t vehicle;
    int days_ago;
    int days_in_workshop;  // negative: still there
    std::size_t workshop;
    std::size_t mechanic;
    double hours;
    TParts parts;
  };
  const std::vector<TBreakdownSeed> breakdowns = {
      {2, 60, 2, 0, 3, 2.5, {{&articles[1], 1}}},
      {4, 5, -1, 1, 4, 4.0, {{&articles[3], 1}, {&articles[4], 1}}},
  };
  const std::array<TNamed, 2> breakdown_groups = {AddNamed(t, "GrupoAverias", "GRUPO", "MOTOR"),
                                                   AddNamed(t, "GrupoAverias", "GRUPO", "FRENOS")};
  const TNamed tow = AddNamed(t, "Servicios", "SERVICIO", "GRÚA");
  for (const TBreakdownSeed& b : breakdowns) {
    const TVehicle& v = vehicles[b.vehicle];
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
    const std::int32_t code = t.Append("Averias", row);
    t.Append("GrupoAveriaRealizada", {{"MATRICULA", v.plate.code},
                                      {"S_MATRICULA", v.plate.text},
                                      {"GRUPO_AVERIA", group.code},
                                      {"S_GRUPO_AVERIA", group.text},
                                      {"FECHA", TDay{date}},
                                      {"COD_AVERIA", code}});
    lines("HorasRepAver", "RepuAverias", "COD_AVERIA", code, v, date, mechanic, b.hours, b.parts);
  }

  // ---- Accidents and fines: an accident of the first truck, closed, with
  // one line of each kind (its part bought outside the warehouse), and a
  // fine of its driver with a linked document.
  {
    const TVehicle& v = vehicles.front();
    const TPerson& driver = people[0];
    const TPerson& mechanic = people[3];
    const TArticle& a = articles[1];
    const engine::TEngineDate date = today - 30;
    const TLineMoney work = LineMoney(2.5, mechanic.hourly, 0, rates.tax);
    const TLineMoney part = LineMoney(1, a.price, rates.discount, rates.tax);
    const TLineMoney outside = LineMoney(3, 40.0, 0, rates.tax);
    const TLineMoney material = LineMoney(1, 50.0, 0, rates.tax);
    const std::int32_t accident = t.Append(
        "Accidentes", {{"MATRICULA", v.plate.code},         {"S_MATRICULA", v.plate.text},
                       {"COD_UNIDAD", v.unit},              {"ESTADO_VEHI", std::string("0")},
                       {"FECHA", TDay{date}},               {"CONDUCTOR", driver.name.code},
                       {"S_CONDUCTOR", driver.name.text},   {"TALLER", workshops[0].code},
                       {"S_TALLER", workshops[0].text},     {"ENTRA_TALLER", TDay{date}},
                       {"SALE_TALLER", TDay{date + 4}},     {"DIAS_TALLER", std::int32_t{4}},
                       {"KILOMETROS", v.km - 3000},         {"FACTURA", std::string("F-ACC-01")},
                       {"MATRICULA_CON", std::string("9876-KLM")},
                       {"MARCA_CON", std::string("SEAT")},  {"MODELO_CON", std::string("IBIZA")},
                       {"SEGURO_CON", std::string("MUTUA DEL NORTE")},
                       {"TOTAL_MOB", work.total},           {"TOTAL_MAT", part.total},
                       {"TOTAL_REP_EXT", outside.total + material.total},
                       {"TOTAL", work.total + part.total + outside.total + material.total}});
    t.Append("HorasRepAccidentes", {{"MATRICULA", v.plate.code},      {"S_MATRICULA", v.plate.text},
                                    {"COD_ACCIDENTE", accident},      {"FECHA", TDay{date}},
                                    {"OPERARIO", mechanic.name.code}, {"S_OPERARIO", mechanic.name.text},
                                    {"HORAS_TRABAJO", 2.5},           {"PRECIO_HORA", mechanic.hourly},
                                    {"IMPORTE", work.amount},         {"DESCUENTO", work.discount},
                                    {"BASE_IMPONIBLE", work.base},    {"TIPO_IMPUESTO", rates.tax_code},
                                    {"IMPUESTOS", work.tax},          {"TOTAL", work.total}});
    t.Append("RepuAccidentes", {{"MATRICULA", v.plate.code},         {"COD_ACCIDENTE", accident},
                                {"FECHA", TDay{date}},               {"COD_ARTICULO", a.name.code},
                                {"ARTICULO", a.name.text},           {"REFERENCIA", a.reference},
                                {"CANTIDAD", 1.0},                   {"PRECIO", a.price},
                                {"IMPORTE", part.amount},            {"TIPO_DESCUENTO", rates.discount_code},
                                {"DESCUENTO", part.discount},        {"BASE_IMPONIBLE", part.base},
                                {"TIPO_IMPUESTO", rates.tax_code},   {"IMPUESTOS", part.tax},
                                {"TOTAL", part.total},               {"DESCONT_ALMA", false}});
    t.Append("RepExternaAcci", {{"MATRICULA", v.plate.code},         {"S_MATRICULA", v.plate.text},
                                {"COD_ACCIDENTE", accident},         {"TALLER", workshops[1].code},
                                {"S_TALLER", workshops[1].text},     {"FECHA_INI", TDay{date}},
                                {"FECHA_FIN", TDay{date + 1}},       {"HORAS_TALLER", 3.0},
                                {"PRECIO_HORA", 40.0},               {"IMPORTE_MOB", outside.amount},
                                {"BASE_IMPONIBLE_MOB", outside.base}, {"TIPO_IMPU_MOB", rates.tax_code},
                                {"IMPUESTOS_MOB", outside.tax},      {"TOTAL_MOB", outside.total},
                                {"IMPORTE_MAT", material.amount},    {"BASE_IMPONIBLE_MAT", material.base},
                                {"TIPO_IMPU_MAT", rates.tax_code},   {"IMPUESTOS_MAT", material.tax},
                                {"TOTAL_MAT", material.total},       {"TOTAL", outside.total + material.total}});
    const std::int32_t fine = t.Append(
        "Multas", {{"MATRICULA", v.plate.code},       {"S_MATRICULA", v.plate.text},
                   {"COD_UNIDAD", v.unit},            {"FECHA", day(-20)},
                   {"EXPEDIENTE", std::string("EXP-2024-0117")},
                   {"IMPORTE", 200.0},                {"CONDUCTOR", driver.name.code},
                   {"S_CONDUCTOR", driver.name.text}, {"S_NIF", std::string("12345678Z")},
                   {"DOC_VIN", std::string("X")}});
    t.Append("DocVinc", {{"COD_MULTA", fine}, {"DOCUMENTO", std::string("Documentos/denuncia_EXP-2024-0117.pdf")}});
  }

  // ---- Refuellings: six, from the main tank, paid by card, 500 km apart.
  for (int i = 0; i < 6; ++i) {
    const TVehicle& v = vehicles[static_cast<std::size_t>(i % 5)];
    const TPerson& driver = people[static_cast<std::size_t>(i % 5 % 3)];
    const double litres = 150.0 + 10 * i;
    const std::int32_t km = v.km - 500 * (i / 5);
    const double amount = litres * 1.25;
    t.Append("Combustible", {{"MATRICULA", v.plate.code},
                             {"S_MATRICULA", v.plate.text},
                             {"FECHA1", day(-3 - 7 * i)},
                             {"ORDEN_COMBUS1", std::int32_t{1}},
                             {"COMBUSTIBLE1", diesel},
                             {"S_COMBUSTIBLE1", diesel_text},
                             {"KM_ANTERIOR1", km - 500},
                             {"KM_ACTUAL1", km},
                             {"RECORRIDO_1", std::int32_t{500}},
                             {"CANTIDAD1", litres},
                             {"PRECIO1", 1.25},
                             {"IMPORTE1", amount},
                             {"TOTAL_1", amount},
                             {"COMBUS_PROPIO1", true},
                             {"DEPOSITO1", tank.code},
                             {"S_DEPOSITO1", tank.text},
                             {"FORMA_PAGO1", card},
                             {"S_FORMA_PAGO1", card_text},
                             {"REPOSTADO_POR1", driver.name.code},
                             {"S_REPOS_POR1", driver.name.text}});
  }

  // ---- Controls: ITV and insurance of the first two trucks; the second
  // truck's insurance expires inside the insurance notice margin.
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

  // ---- Readings: two kilometre readings of the first truck, the second
  // made towing the trailer (its distance row chained to the reading).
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

  // ---- Warehouse: three entries from the suppliers' delivery notes and
  // two issues of parts to trucks. Both carry the article, its family under
  // the table's own field names, and the line's money.
  auto warehouse_line = [&](const TArticle& a, double quantity, int days_ago, const char* family,
                            const char* family_text) {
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
  };
  struct TEntrySeed {
    std::size_t article;
    double quantity;
    int days_ago;
    const char* note;
  };
  for (const TEntrySeed& e : {TEntrySeed{0, 12, 40, "ALB-2041"}, TEntrySeed{2, 100, 20, "ALB-2077"},
                              TEntrySeed{4, 2, 10, "ALB-2102"}}) {
    TRow row = warehouse_line(articles[e.article], e.quantity, e.days_ago, "FAMILIA", "S_FAMILIA");
    row.push_back({"ALBARAN", std::string(e.note)});
    t.Append("EntraRep", row);
  }
  struct TIssueSeed {
    std::size_t article;
    double quantity;
    std::size_t vehicle;
    std::size_t mechanic;
    int days_ago;
  };
  for (const TIssueSeed& i : {TIssueSeed{0, 1, 0, 3, 15}, TIssueSeed{2, 8, 1, 4, 7}}) {
    const TVehicle& v = vehicles[i.vehicle];
    const TPerson& mechanic = people[i.mechanic];
    TRow row = warehouse_line(articles[i.article], i.quantity, i.days_ago, "GRUPO_REPU", "S_GRUPO_REPU");
    for (const auto& field : TRow{{"F_VEHICULO", true},
                                  {"MATRI_VEHI", v.plate.code},
                                  {"S_MATRI_VEHI", v.plate.text},
                                  {"COD_UNIDAD", v.unit},
                                  {"PERSONAL", mechanic.name.code},
                                  {"S_PERSONAL", mechanic.name.text}}) {
      row.push_back(field);
    }
    t.Append("SalidaRep", row);
  }
  // Returns to the supplier of the first entries' articles (one credited)
  // and one other return; their rates are percentages.
  struct TReturnSeed {
    std::size_t article;
    double quantity;
    int days_ago;
    const char* note;
    const char* state;
    const char* credit_note;
  };
  for (const TReturnSeed& r : {TReturnSeed{0, 2, 30, "ALB-2041", "Abonado", "AB-311"},
                               TReturnSeed{2, 5, 12, "ALB-2077", "Pendiente", ""}}) {
    TRow row = warehouse_line(articles[r.article], r.quantity, r.days_ago, "GRUPO", "S_GRUPO");
    for (TRow::value_type& field : row) {
      if (field.first == "FECHA") field.first = "FECHA_DEV";
      if (field.first == "TIPO_DESCUENTO") field.second = rates.discount;
      if (field.first == "TIPO_IMPUESTO") field.second = rates.tax;
    }
    row.push_back({"ALBARAN", std::string(r.note)});
    row.push_back({"ESTADO", std::string(r.state)});
    if (*r.credit_note != '\0') {
      row.push_back({"DOC_ABONO", std::string(r.credit_note)});
      row.push_back({"FECHA_ABONO", day(-(r.days_ago - 5))});
    }
    t.Append("DevolucionesRep", row);
  }
  {
    const TLineMoney m = LineMoney(4.0, 12.5, 0.0, rates.tax);
    t.Append("OtrasDevoRep", TRow{{"FECHA_DEV", day(-8)},
                                  {"ALBARAN", std::string("ALB-9001")},
                                  {"ESTADO", std::string("Pendiente")},
                                  {"ARTICULO", std::string("PALET DE MADERA")},
                                  {"REFERENCIA", std::string("PAL-1200")},
                                  {"PROVEEDOR", articles[0].supplier->text},
                                  {"CANTIDAD", 4.0},
                                  {"PRECIO", 12.5},
                                  {"IMPORTE", m.amount},
                                  {"BASE_IMPONIBLE", m.base},
                                  {"DESCUENTO", m.discount},
                                  {"TIPO_IMPUESTO", rates.tax_code},
                                  {"IMPUESTOS", m.tax},
                                  {"TOTAL", m.total}});
  }

  // ---- Purchasing: one pending order of the first supplier with two lines,
  // the first partly received into stock (its entry row linked to the
  // reception); one invoice; one material order.
  {
    const TNamed& supplier = suppliers[0];
    const TPerson& buyer = people[3];
    const std::int32_t order = t.Append("PedidoRep", {{"NUM_PEDIDO", 1},
                                                      {"FECHA_PEDIDO", day(-6)},
                                                      {"ESTADO", std::string("P")},
                                                      {"REFERENCIA", std::string("REP-01")},
                                                      {"DENOMINACION", std::string("REPOSICIÓN DE FILTROS")},
                                                      {"OPERARIO", buyer.name.code},
                                                      {"S_OPERARIO", buyer.name.text},
                                                      {"PROVEEDOR", supplier.code},
                                                      {"S_PROVEEDOR", supplier.text}});
    // The order's number is its own key (the first order of the database).
    if (order != 1) throw std::logic_error("sample PedidoRep: the first order is not 1");
    struct TOrderLine {
      std::size_t article;
      double quantity, received;
    };
    for (const TOrderLine& l : {TOrderLine{0, 6, 2}, TOrderLine{1, 3, 0}}) {
      const TArticle& a = articles[l.article];
      const TLineMoney m = LineMoney(l.quantity, a.price, rates.discount, rates.tax);
      t.Append("Repuestos", {{"PEDIDO", order},
                             {"COD_PEDIDO", order},
                             {"FECHA", day(-6)},
                             {"COD_ARTICULO", a.name.code},
                             {"ARTICULO", a.name.text},
                             {"REFERENCIA", a.reference},
                             {"FAMILIA", a.group->code},
                             {"S_FAMILIA", a.group->text},
                             {"COD_PROVEEDOR", supplier.code},
                             {"PROVEEDOR", supplier.text},
                             {"CANTIDAD", l.quantity},
                             {"CANTIDAD_REC", l.received},
                             {"PRECIO", a.price},
                             {"IMPORTE", m.amount},
                             {"TIPO_DESCUENTO", rates.discount_code},
                             {"DESCUENTO", m.discount},
                             {"BASE_IMPONIBLE", m.base},
                             {"TIPO_IMPUESTO", rates.tax_code},
                             {"IMPUESTOS", m.tax},
                             {"TOTAL", m.total}});
      if (l.received <= 0) continue;
      const TLineMoney r = LineMoney(l.received, a.price, rates.discount, rates.tax);
      TRow money = {{"PRECIO", a.price},          {"IMPORTE", r.amount},      {"TIPO_DESCUENTO", rates.discount_code},
                    {"DESCUENTO", r.discount},    {"BASE_IMPONIBLE", r.base}, {"TIPO_IMPUESTO", rates.tax_code},
                    {"IMPUESTOS", r.tax},         {"TOTAL", r.total},         {"ALBARAN", std::string("ALB-3001")},
                    {"FECHA", day(-2)}};
      TRow reception = {{"NUM_PEDIDO", order},        {"COD_PEDIDO", order},          {"FECHA_PEDIDO", day(-6)},
                        {"COD_ARTICULO", a.name.code}, {"ARTICULO", a.name.text},      {"REFERENCIA", a.reference},
                        {"FAMILIA", a.group->code},   {"S_FAMILIA", a.group->text},  {"PEDIDO_POR", buyer.name.text},
                        {"PROVEEDOR", supplier.text}, {"RECIBIDO_POR", buyer.name.code},
                        {"S_RECIBIDO_POR", buyer.name.text}, {"CANTIDAD_REC", l.received}, {"SUMAR_STOCK", true}};
      reception.insert(reception.end(), money.begin(), money.end());
      const std::int32_t code = t.Append("RecepRep", reception);
      TRow entry = warehouse_line(a, l.received, 2, "FAMILIA", "S_FAMILIA");
      entry.push_back({"ALBARAN", std::string("ALB-3001")});
      entry.push_back({"NUM_PEDIDO", order});
      entry.push_back({"COD_RECEREP", code});
      t.Append("EntraRep", entry);
    }
    const TLineMoney invoice = LineMoney(1, 1000, rates.discount, rates.tax);
    t.Append("Facturas", {{"FECHA", day(-3)},
                          {"NUM_FACTURA", std::string("F-2024-118")},
                          {"PROVEEDOR", supplier.code},
                          {"S_PROVEEDOR", supplier.text},
                          {"IMPORTE", invoice.amount},
                          {"TIPO_DESCUENTO", rates.discount_code},
                          {"DESCUENTO", invoice.discount},
                          {"BASE_IMPONIBLE", invoice.base},
                          {"TIPO_IMPUESTO", rates.tax_code},
                          {"IMPUESTOS", invoice.tax},
                          {"TOTAL", invoice.total},
                          {"IMPUTADA", false},
                          {"S_IMPUTADA", std::string("NO")}});
    const TVehicle& v = vehicles[0];
    const std::int32_t material = t.Append("Pedidos", {{"FECHA", day(-4)},
                                                       {"MATRICULA", v.plate.code},
                                                       {"S_MATRICULA", v.plate.text},
                                                       {"EMPRESA", v.company->code},
                                                       {"S_EMPRESA", v.company->text},
                                                       {"ESTADO", std::string("P")}});
    for (const auto& [reference, name, quantity] :
         {std::tuple{"ESC-01", "ESCOBILLAS LIMPIAPARABRISAS", 2.0}, std::tuple{"LAM-21", "LÁMPARA H7", 4.0}}) {
      t.Append("Materiales", {{"NUM_PEDIDO", material},
                              {"REFERENCIA", std::string(reference)},
                              {"MATERIAL", std::string(name)},
                              {"CANTIDAD", quantity},
                              {"CANTIDAD_R", 0.0}});
    }
  }

  // ---- Machines.
  const TNamed forklift = AddNamed(t, "TiposEqui", "EQUIPO", "CARRETILLA ELEVADORA");
  const TNamed generator = AddNamed(t, "TiposEqui", "EQUIPO", "GRUPO ELECTRÓGENO");
  const TNamed toyota = AddNamed(t, "MarcasEqui", "MARCA", "TOYOTA");
  const TNamed himoinsa = AddNamed(t, "MarcasEqui", "MARCA", "HIMOINSA");
  const TNamed store = AddNamed(t, "LocaEqui", "LOCALIZACION", "ALMACÉN");
  struct TMachineSeed {
    const char* plate;
    const char* number;
    const TNamed* type;
    const TNamed* make;
    double hours;
  };
  for (const TMachineSeed& e : {TMachineSeed{"E-0001", "EQ-01", &forklift, &toyota, 3250.5},
                                TMachineSeed{"E-0002", "EQ-02", &generator, &himoinsa, 812.0}}) {
    t.Append("Equipos1", {{"MATRI_EQUI", std::string(e.plate)},
                          {"COD_EQUIPO", std::string(e.number)},
                          {"TIPO_EQUI", e.type->code},
                          {"S_TIPO_EQUI", e.type->text},
                          {"MARCA_EQUI", e.make->code},
                          {"S_MARCA_EQUI", e.make->text},
                          {"EMPRESA", companies[0].code},
                          {"S_EMPRESA", companies[0].text},
                          {"LOCALIZACION", store.code},
                          {"S_LOCALIZACION", store.text},
                          {"FECHA_ALTA", day(-kSampleOldestDays)},
                          {"HORAS_TRABAJO", e.hours}});
  }
}

}  // namespace schema
