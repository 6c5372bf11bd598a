// The sample data set's machines.
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "schema/sample_data_parts.h"

namespace schema::muestra {

namespace {

// What E-0001's records name and their history copies reuse.
struct TMachineRecords {
  std::int32_t machine = 0;
  const TNamed* type = nullptr;
  const TNamed* make = nullptr;
  TNamed oil, hydraulics, greasing;
};

// A labour line of the mechanic on a machine's record (`key` its code),
// `days_ago`; returns its total.
double LineaManoObraEquipo(TMuestra& m, const char* table, const char* key, std::int32_t machine,
                           std::int32_t record, int days_ago, double hours) {
  const TPerson& mechanic = m.people.at(3);
  const TLineMoney money = LineMoney(hours, mechanic.hourly, 0, m.rates.tax);
  m.t.Append(table, {{"COD_EQUIPO", machine}, {key, record},
                     {"FECHA", m.day(-days_ago)}, {"OPERARIO", mechanic.name.code},
                     {"S_OPERARIO", mechanic.name.text}, {"HORAS_TRABAJO", hours}, {"PRECIO_HORA", mechanic.hourly},
                     {"IMPORTE", money.amount}, {"DESCUENTO", 0.0}, {"BASE_IMPONIBLE", money.base},
                     {"TIPO_IMPUESTO", m.rates.tax_code}, {"IMPUESTOS", money.tax}, {"TOTAL", money.total}});
  return money.total;
}

// A closed breakdown of E-0001 in the first workshop: in `days_in` days
// ago, out `days_out` days ago, at `hours`, its labour worth `total`.
TRow FilaAveriaEquipo(const TMuestra& m, const TMachineRecords& r, int days_in, int days_out, double hours,
                      double total) {
  const TNamed& workshop = m.workshops[0];
  return {{"COD_EQUIPO", r.machine}, {"S_MATRI_EQUI", std::string("E-0001")},
          {"S_COD_EQUI", std::string("EQ-01")}, {"S_EQUIPO", r.type->text}, {"MARCA_EQUI", r.make->code},
          {"S_MARCA_EQUI", r.make->text}, {"FECHAINICIO", m.day(-days_in)}, {"FECHAFIN", m.day(-days_out)},
          {"ESTADO", std::string("R")}, {"ESTADO_AVER", std::int32_t{1}},
          {"DIAS_TALLER", std::int32_t{days_in - days_out}}, {"HORAS", hours}, {"TALLER", workshop.code},
          {"S_TALLER", workshop.text}, {"TOTAL_MOB", total}, {"TOTAL_MAT", 0.0}, {"TOT_MOB_REP_EXT", 0.0},
          {"TOT_MAT_REP_EXT", 0.0}, {"TOTAL_REP", total}};
}

// A maintenance of E-0001 in the first workshop, `days_ago`, at `hours`,
// its labour worth `total`.
TRow FilaManttoEquipo(const TMuestra& m, std::int32_t machine, int days_ago, double hours, const char* order,
                      double total) {
  const TNamed& workshop = m.workshops[0];
  return {{"COD_EQUIPO", machine}, {"FECHA", m.day(-days_ago)}, {"HORAS", hours},
          {"TALLER", workshop.code}, {"S_TALLER", workshop.text}, {"NUM_PEDIDO", std::string(order)},
          {"TOTAL_MOB", total}, {"TOTAL_MAT", 0.0}, {"TOTAL", total}};
}

// What else E-0001's maintenance did: the machine greased (a task of its
// own list), an oil filter bought from its supplier and fitted (not taken
// from the warehouse) and its mast checked in the second workshop (labour
// and materials); the money of each, worked out before the record is
// written so that it carries their sums (as its editor sums them).
struct TOtrosTrabajosEquipo {
  TLineMoney part, outside_labour, outside_materials;
  double Labour() const { return outside_labour.total; }
  double Parts() const { return part.total + outside_materials.total; }
};

TOtrosTrabajosEquipo OtrosTrabajosEquipo(const TMuestra& m) {
  return {LineMoney(1, m.articles.at(0).price, m.rates.discount, m.rates.tax), LineMoney(1.5, 40.0, 0, m.rates.tax),
          LineMoney(1, 35.0, 0, m.rates.tax)};
}

// The tables those lines go to: the live record's or its history copy's.
struct TTablasOtrosTrabajos {
  const char* tasks;
  const char* parts;
  const char* outside;
};
constexpr TTablasOtrosTrabajos kOtrosTrabajosVivos{"OtrasTarMttoEquiReali", "RepuManttoEqui", "RepExtManttoEqui"};
constexpr TTablasOtrosTrabajos kOtrosTrabajosHistorico{"HistoOtrasTarMttoEquiReali", "HistoRepuMttoEqui",
                                                       "HistoRepExtManttoEqui"};

void LineasOtrosTrabajosEquipo(TMuestra& m, const TMachineRecords& r, std::int32_t maintenance, int days_ago,
                               const TOtrosTrabajosEquipo& w, const TTablasOtrosTrabajos& tablas) {
  TSampleTables& t = m.t;
  const TNamed& greasing = r.greasing;
  t.Append(tablas.tasks, {{"COD_MANTTO", maintenance}, {"COD_EQUIPO", r.machine},
                                     {"TAREA", greasing.code}, {"S_TAREA", greasing.text},
                                     {"FECHA", m.day(-days_ago)}});
  const TArticle& filter = m.articles.at(0);
  t.Append(tablas.parts, {{"COD_MANTTO", maintenance}, {"COD_EQUIPO", r.machine}, {"FECHA", m.day(-days_ago)},
                              {"COD_ARTICULO", filter.name.code}, {"REPUESTOS", filter.name.text},
                              {"REFERENCIA", filter.reference}, {"GRUPO_REPU", filter.group->code},
                              {"S_GRUPO_REPU", filter.group->text}, {"PROVEEDOR", filter.supplier->code},
                              {"S_PROVEEDOR", filter.supplier->text}, {"CANTIDAD", 1.0}, {"PRECIO", filter.price},
                              {"IMPORTE", w.part.amount}, {"TIPO_DESCUENTO", m.rates.discount_code},
                              {"DESCUENTO", w.part.discount}, {"BASE_IMPONIBLE", w.part.base},
                              {"TIPO_IMPUESTO", m.rates.tax_code}, {"IMPUESTOS", w.part.tax},
                              {"TOTAL", w.part.total}, {"DESCONT_ALMA", false}});
  const TNamed& outside = m.workshops[1];
  const TLineMoney& labour = w.outside_labour;
  const TLineMoney& materials = w.outside_materials;
  t.Append(tablas.outside, {{"COD_MANTTO", maintenance}, {"COD_EQUIPO", r.machine}, {"TALLER", outside.code},
                                {"S_TALLER", outside.text}, {"S_MATRICULA", std::string("E-0001")},
                                {"FECHA_INI", m.day(-days_ago)}, {"FECHA_FIN", m.day(-days_ago)},
                                {"HORAS_TALLER", 1.5}, {"PRECIO_HORA", 40.0}, {"IMPORTE_MOB", labour.amount},
                                {"DESCUENTO_MOB", labour.discount}, {"BASE_IMPONIBLE_MOB", labour.base},
                                {"TIPO_IMPU_MOB", m.rates.tax_code}, {"IMPUESTOS_MOB", labour.tax},
                                {"TOTAL_MOB", labour.total}, {"IMPORTE_MAT", materials.amount},
                                {"DESCUENTO_MAT", materials.discount}, {"BASE_IMPONIBLE_MAT", materials.base},
                                {"TIPO_IMPU_MAT", m.rates.tax_code}, {"IMPUESTOS_MAT", materials.tax},
                                {"TOTAL_MAT", materials.total}, {"TOTAL", labour.total + materials.total},
                                {"TRABAJO", std::string("REVISIÓN DEL MÁSTIL Y CADENAS DE ELEVACIÓN")}});
}

// E-0001's maintenance 20 days ago (an oil change, 4 hours of a mechanic,
// and its other work above) with its next due, and its breakdown of 2 days
// ago, repaired the next day (hydraulics, 2 hours): the machine is in
// service.
void MantenimientoYAveriaEquipo(TMuestra& m, TMachineRecords& r) {
  TSampleTables& t = m.t;
  const TPerson& mechanic = m.people.at(3);
  const std::int32_t machine = r.machine;
  r.oil = AddNamed(t, "TareasManttoEqui", "TAREA", "CAMBIO DE ACEITE");
  const TNamed& oil = r.oil;
  t.Append("IntervalosEqui", {{"COD_EQUI", machine}, {"TAREA", oil.code}, {"S_TAREA", oil.text},
                              {"MARCA", r.make->code}, {"S_MARCA", r.make->text}, {"TIPO_EQUI", r.type->code},
                              {"S_TIPO_EQUI", r.type->text}, {"INTERVALOMESES", 6}, {"INTERVALOHORAS", 250.0}});
  const TOtrosTrabajosEquipo others = OtrosTrabajosEquipo(m);
  const double labour_total = LineMoney(4, mechanic.hourly, 0, m.rates.tax).total + others.Labour();
  TRow maintenance_row = FilaManttoEquipo(m, machine, 20, 3200.0, "P-EQ-1", labour_total);
  for (auto& [name, value] : maintenance_row) {
    if (name == "TOTAL_MAT") value = others.Parts();
    if (name == "TOTAL") value = labour_total + others.Parts();
  }
  const std::int32_t maintenance = t.Append("ManttoEquipos", maintenance_row);
  LineaManoObraEquipo(m, "HorRepManttoEqui", "COD_MANTTO", machine, maintenance, 20, 4);
  t.Append("TareasMttoEquiRealizadas", {{"COD_MANTTO", maintenance}, {"COD_EQUIPO", machine}, {"TAREA", oil.code},
                                        {"S_TAREA", oil.text}, {"FECHA", m.day(-20)}});
  r.greasing = AddNamed(t, "OtrasTareasManttoEqui", "TAREA", "ENGRASE GENERAL");
  LineasOtrosTrabajosEquipo(m, r, maintenance, 20, others, kOtrosTrabajosVivos);
  t.Append("ProxManttoEqui", {{"COD_EQUIPO", machine}, {"COD_MANTTO", maintenance}, {"TAREA", oil.code},
                              {"S_TAREA", oil.text}, {"FECHA", m.day(-20)}, {"HORAS", 3200.0},
                              {"HORASPROXMANTTO", 3450.0}, {"FECHAPROXMANTTO", m.day(-20 + 182)}});

  r.hydraulics = AddNamed(t, "GrupoAverias", "GRUPO", "HIDRÁULICA");
  const TNamed& hydraulics = r.hydraulics;
  const double breakdown_total = LineMoney(2, mechanic.hourly, 0, m.rates.tax).total;
  const std::int32_t breakdown = t.Append("AveriasEqui", FilaAveriaEquipo(m, r, 2, 1, 3250.5, breakdown_total));
  LineaManoObraEquipo(m, "HorRepAverEqui", "COD_AVERIA", machine, breakdown, 2, 2);
  t.Append("GrupoAveriaRealizada", {{"COD_EQUIPO", machine}, {"S_MATRICULA", std::string("E-0001")},
                                    {"GRUPO_AVERIA", hydraulics.code}, {"S_GRUPO_AVERIA", hydraulics.text},
                                    {"FECHA", m.day(-2)}, {"COD_AVERIA", breakdown}});
}

// E-0001's earlier breakdown, repaired in the workshop: in 12 days ago, out
// 9 days ago (3 days), 3 hours of the mechanic.
void AveriaCerradaEquipo(TMuestra& m, const TMachineRecords& r) {
  const double total = LineMoney(3, m.people.at(3).hourly, 0, m.rates.tax).total;
  const std::int32_t breakdown = m.t.Append("AveriasEqui", FilaAveriaEquipo(m, r, 12, 9, 3180.0, total));
  LineaManoObraEquipo(m, "HorRepAverEqui", "COD_AVERIA", r.machine, breakdown, 10, 3);
}

// E-0001's older maintenance (an oil change 200 days ago, 4 hours, with
// the same other work as the latest one: greasing, a filter, the mast) and
// breakdown (hydraulics, in 150 days ago, out 148, 2 hours), already passed
// to the history as the history moves leave them: each record appended
// then removed (the history keeps its code), its copy under that code with
// the history's own fields, its lines under the same code; the machine's
// copy in HistoEquipos (`machine_row` plus its code).
void HistoricoEquipo(TMuestra& m, const TMachineRecords& r, const TRow& machine_row) {
  TSampleTables& t = m.t;
  const double hourly = m.people.at(3).hourly;
  const TOtrosTrabajosEquipo others = OtrosTrabajosEquipo(m);
  const double labour_total = LineMoney(4, hourly, 0, m.rates.tax).total + others.Labour();
  TRow maintenance_row = FilaManttoEquipo(m, r.machine, 200, 2450.0, "P-EQ-0", labour_total);
  for (auto& [name, value] : maintenance_row) {
    if (name == "TOTAL_MAT") value = others.Parts();
    if (name == "TOTAL") value = labour_total + others.Parts();
  }
  const std::int32_t maintenance = t.Append("ManttoEquipos", maintenance_row);
  t.Remove("ManttoEquipos", maintenance);
  TRow moved = maintenance_row;
  moved.push_back({"COD_MANTTO", maintenance});
  t.Append("HistoManttoEqui", moved);
  LineaManoObraEquipo(m, "HistoHorRepMttoEqui", "COD_MANTTO", r.machine, maintenance, 200, 4);
  t.Append("HistoTarMttoEquiReali", {{"COD_MANTTO", maintenance}, {"COD_EQUIPO", r.machine},
                                      {"TAREA", r.oil.code}, {"S_TAREA", r.oil.text}, {"FECHA", m.day(-200)}});
  LineasOtrosTrabajosEquipo(m, r, maintenance, 200, others, kOtrosTrabajosHistorico);

  // The breakdown's copy takes the machine's company, brand and model as
  // they are at the move.
  const double breakdown_total = LineMoney(2, hourly, 0, m.rates.tax).total;
  const TRow breakdown_row = FilaAveriaEquipo(m, r, 150, 148, 2600.0, breakdown_total);
  const std::int32_t breakdown = t.Append("AveriasEqui", breakdown_row);
  t.Remove("AveriasEqui", breakdown);
  TRow copy = breakdown_row;
  copy.push_back({"COD_AVERIA", breakdown});
  for (const char* field : {"EMPRESA", "S_EMPRESA", "S_MODELO_EQUI"}) {
    for (const auto& [name, value] : machine_row) {
      if (name == field) copy.push_back({name, value});
    }
  }
  t.Append("HistoAverEqui", copy);
  LineaManoObraEquipo(m, "HistoHorAverEqui", "COD_AVERIA", r.machine, breakdown, 149, 2);
  t.Append("HistoGrupAverReali", {{"COD_EQUIPO", r.machine}, {"S_MATRICULA", std::string("E-0001")},
                                  {"GRUPO_AVERIA", r.hydraulics.code}, {"S_GRUPO_AVERIA", r.hydraulics.text},
                                  {"FECHA", m.day(-150)}, {"COD_AVERIA", breakdown}});
  TRow archived = machine_row;
  archived.push_back({"COD_EQUI", r.machine});
  t.Append("HistoEquipos", archived);
}

struct TMachineTexts {
  const char* plate;
  const char* number;
  const TNamed& type;
  const TNamed& make;
  const TNamed& model;
};

// Two work periods of a machine, chained: from `start` hours to `now`,
// split at the middle (15 and 6 days ago).
void TrabajosEquipo(TMuestra& m, std::int32_t machine, const TMachineTexts& e, double start, double now) {
  const double middle = start + (now - start) / 2;
  // (The sample writer writes no memo fields: the works carry no text.)
  const std::tuple<int, double, double> works[] = {{-15, start, middle}, {-6, middle, now}};
  for (const auto& [days, before, after] : works) {
    m.t.Append("TrabajosEqui", {{"COD_EQUIPO", machine}, {"COD_EQUI", std::string(e.number)},
                                {"MATRI_EQUI", std::string(e.plate)}, {"S_EQUIPO", e.type.text},
                                {"S_MARCA_EQUI", e.make.text}, {"S_MODELO_EQUI", e.model.text},
                                {"FECHA_INI", m.day(days)}, {"HORAS_ANTERIOR", before}, {"HORAS_ACTUAL", after},
                                {"HORAS_TRABAJO", after - before}});
  }
}

// E-0002 (the generator): a yearly revision every 500 hours and two works.
void IntervaloYTrabajosEquipo(TMuestra& m, std::int32_t machine, const TNamed& type, const TNamed& make,
                              const TNamed& model) {
  const TNamed revision = AddNamed(m.t, "TareasManttoEqui", "TAREA", "REVISIÓN GENERAL");
  m.t.Append("IntervalosEqui", {{"COD_EQUI", machine}, {"TAREA", revision.code}, {"S_TAREA", revision.text},
                                {"MARCA", make.code}, {"S_MARCA", make.text}, {"MODELO", model.code},
                                {"S_MODELO", model.text}, {"TIPO_EQUI", type.code}, {"S_TIPO_EQUI", type.text},
                                {"INTERVALOMESES", 12}, {"INTERVALOHORAS", 500.0}});
  TrabajosEquipo(m, machine, {"E-0002", "EQ-02", type, make, model}, 780.0, 812.0);
}

}  // namespace

// ---- Machines.
void Equipos(TMuestra& m) {
  TSampleTables& t = m.t;
  const auto day = [&m](int offset) { return m.day(offset); };
  const auto& companies = m.companies;
  const TNamed forklift = AddNamed(t, "TiposEqui", "EQUIPO", "CARRETILLA ELEVADORA");
  const TNamed generator = AddNamed(t, "TiposEqui", "EQUIPO", "GRUPO ELECTRÓGENO");
  const TNamed toyota = AddNamed(t, "MarcasEqui", "MARCA", "TOYOTA");
  const TNamed himoinsa = AddNamed(t, "MarcasEqui", "MARCA", "HIMOINSA");
  const TNamed store = AddNamed(t, "LocaEqui", "LOCALIZACION", "ALMACÉN");
  // A model of each brand (ModelosEqui.CODMARCA links it to its brand).
  const TNamed fbe = AddNamed(t, "ModelosEqui", "MODELO", "8FBE", {{"CODMARCA", toyota.code}});
  const TNamed hyw = AddNamed(t, "ModelosEqui", "MODELO", "HYW-20", {{"CODMARCA", himoinsa.code}});
  struct TMachineSeed {
    const char* plate;
    const char* number;
    const TNamed* type;
    const TNamed* make;
    const TNamed* model;
    double hours;
    bool uses_fuel;
  };
  std::vector<std::int32_t> machines;
  std::vector<TRow> machine_rows;
  for (const TMachineSeed& e : {TMachineSeed{"E-0001", "EQ-01", &forklift, &toyota, &fbe, 3250.5, true},
                                TMachineSeed{"E-0002", "EQ-02", &generator, &himoinsa, &hyw, 812.0, false}}) {
    machine_rows.push_back({{"MATRI_EQUI", std::string(e.plate)},
                          {"COD_EQUIPO", std::string(e.number)},
                          {"TIPO_EQUI", e.type->code},
                          {"S_TIPO_EQUI", e.type->text},
                          {"MARCA_EQUI", e.make->code},
                          {"S_MARCA_EQUI", e.make->text},
                          {"MODELO_EQUI", e.model->code},
                          {"S_MODELO_EQUI", e.model->text},
                          {"EMPRESA", companies[0].code},
                          {"S_EMPRESA", companies[0].text},
                          {"LOCALIZACION", store.code},
                          {"S_LOCALIZACION", store.text},
                          {"FECHA_ALTA", day(-kSampleOldestDays)},
                          // Both in service, so the register's default
                          // filter lists them with their records.
                          {"ESTADO_EQUI", std::string("0")},
                          {"HORAS_TRABAJO", e.hours},
                          {"USA_COMBUS", e.uses_fuel}});
    machines.push_back(t.Append("Equipos1", machine_rows.back()));
  }
  TMachineRecords first{machines.front(), &forklift, &toyota, {}, {}, {}};
  MantenimientoYAveriaEquipo(m, first);
  // E-0001 burns diesel from the main tank: two refuellings at 1,25, the
  // last one at its hours now, each with its issue out of the tank (the
  // machine named in its own fields and in the vehicle's texts).
  t.Append("CombusUsaEqui", {{"COD_EQUI", machines.front()}, {"COD_COMBUS", m.diesel},
                             {"COMBUSTIBLE", m.diesel_text}, {"ORDEN_COMBUS", std::int32_t{1}},
                             {"COMBUS_PROPIO", true}, {"S_COMBUS_PROPIO", std::string("SI")},
                             {"S_EQUIPO", forklift.text}, {"S_MATRI_EQUI", std::string("E-0001")},
                             {"S_COD_EQUI", std::string("EQ-01")}});
  const std::tuple<int, double, double, double> refuellings[] = {{-12, 3200.5, 3225.5, m.forklift_litres[0]},
                                                                 {-5, 3225.5, 3250.5, m.forklift_litres[1]}};
  for (const auto& [days, before, after, litres] : refuellings) {
    const std::int32_t code =
        t.Append("CombusEqui", {{"COD_EQUIPO", machines.front()}, {"S_EQUIPO", forklift.text},
                            {"COD_EQUI", std::string("EQ-01")}, {"S_MATRI_EQUI", std::string("E-0001")},
                            {"FECHA1", day(days)}, {"HORAS_ANT1", before}, {"HORAS_ACT1", after},
                            {"HORAS_TRABAJO1", after - before}, {"CANTIDAD1", litres}, {"PRECIO1", 1.25},
                            {"IMPORTE1", litres * 1.25}, {"TOTAL_1", litres * 1.25},
                            {"CONSUMO_MEDIO1", litres / (after - before)}, {"COMBUSTIBLE1", m.diesel},
                            {"S_COMBUSTIBLE1", m.diesel_text}, {"ORDEN_COMBUS1", std::int32_t{1}},
                            {"COMBUS_PROPIO1", true}, {"S_COMBUS_PROPIO1", std::string("SI")},
                            {"DEPOSITO1", m.tank.code}, {"S_DEPOSITO1", m.tank.text}});
    TankIssue(m, day(days), litres, 1.25,
              {{"S_MATRICULA", std::string("E-0001")}, {"COD_UNIDAD", std::string("EQ-01")},
               {"S_MARCA", toyota.text}, {"S_MODELO", fbe.text}, {"S_TIPO_VEHI", forklift.text},
               {"HORAS_ANT", before}, {"HORAS_ACT", after}, {"COD_EQUIPO", machines.front()},
               {"TIPO_EQUI", forklift.code}, {"S_EQUIPO", forklift.text}, {"COD_COMBUS_EQUI", code}});
  }
  AveriaCerradaEquipo(m, first);
  HistoricoEquipo(m, first, machine_rows.front());
  IntervaloYTrabajosEquipo(m, machines.back(), generator, himoinsa, hyw);
  TrabajosEquipo(m, machines.front(), {"E-0001", "EQ-01", forklift, toyota, fbe}, 3190.5, 3250.5);
}

}  // namespace schema::muestra
