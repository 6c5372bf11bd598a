// The modules' parts of the large fleet (sample_scale.h), one function each.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "schema/sample_data_writer.h"
#include "schema/sample_scale_internal.h"

namespace schema {
namespace ampliacion {
namespace {

using sample::LineMoney;
using sample::TLineMoney;

// Generates a fleet's rows part by part, from catalogues and people through articles and vehicles
// to maintenance, breakdowns and refuellings. Each part appends through the shared context and
// leaves there the codes and texts that later parts copy into their own rows. Random values come
// from the context's single sequence, so adding, removing or reordering a draw changes the values
// drawn after it for the same seed. Maintenance and breakdowns share three steps: Dibujar draws
// the lines, Registro makes the record with their totals, and Escribir writes the lines under the
// record's code. PartesAmpliacion fixes the order in which this works.
std::string Numerada(const char* prefijo, int n, int cifras = 4) {
  std::string numero = std::to_string(n);
  // Pads with zeros up to `cifras` digits: ("A", 7, 5) gives "A00007". A longer number is kept
  // whole, so 123456 with 5 digits is not cut.
  if (static_cast<int>(numero.size()) < cifras) numero.insert(0, static_cast<std::size_t>(cifras) - numero.size(), '0');
  return prefijo + numero;
}

// Catalogues the other parts refer to.
void Catalogos(TContextoAmpliacion& c) {
  // Must run before the other parts, which take remainders by the sizes of these lists or draw
  // from them. The two companies are appended in the order written, since a braced list is
  // evaluated left to right.
  c.Empresas = {c.AnadirNombrada("Empresas", "EMPRESA", "FLOTA AMPLIADA NORTE, S.L."),
                c.AnadirNombrada("Empresas", "EMPRESA", "FLOTA AMPLIADA SUR, S.L.")};
  c.Tipo = c.AnadirNombrada("TipoVehi", "TIPO_VEHI", "CAMIÓN GRANDE");
  c.Marca = c.AnadirNombrada("Marcas", "MARCA", "SCANIA");
  // The model's row copies the brand's code and text, so the brand has to be written first.
  c.Modelo = c.AnadirNombrada("Modelos", "MODELO", "R 450", {{"CODMARCA", c.Marca.codigo}, {"S_MARCA", c.Marca.texto}});
  c.Grupo = c.AnadirNombrada("GruposRepu", "GRUPO", "RECAMBIOS VARIOS");
  for (int i = 1; i <= 3; ++i) c.Talleres.push_back(c.AnadirNombrada("Talleres", "TALLER", Numerada("TALLER ", i, 2)));
  for (int i = 1; i <= 3; ++i)
    c.Proveedores.push_back(c.AnadirNombrada("Proveedores", "PROVEEDOR", Numerada("PROVEEDOR ", i, 2)));
  for (int i = 1; i <= 4; ++i)
    c.Tareas.push_back(c.AnadirNombrada("TareasMantto", "TAREA", Numerada("TAREA PERIÓDICA ", i, 2)));
}

// People: a driver per 4 vehicles, a mechanic per 20 (at least one each).
void Personal(TContextoAmpliacion& c) {
  const int n = c.Opciones().vehicles;
  const TFilaNombrada conductor = c.AnadirNombrada("Cargos", "CARGO", "CONDUCTOR DE LÍNEA");
  const TFilaNombrada mecanico = c.AnadirNombrada("Cargos", "CARGO", "MECÁNICO DE TALLER");
  // Shared by drivers and mechanics, which differ in job, name and hourly price. The row is
  // counted here, and the caller stores the returned code and name in its own list.
  auto persona = [&](const std::string& nombre, const TFilaNombrada& cargo, int i, double precio_hora) {
    // Companies are given out in turn: with two of them, i = 3 gives 3 % 2 = 1, the second.
    const TFilaNombrada& empresa = c.Empresas[static_cast<std::size_t>(i) % c.Empresas.size()];
    // The two dates are drawn in the order they stand in the list, so swapping these fields would
    // change the rows a seed gives.
    TFieldRow fila = {{"NIF", Numerada("X", 1000000 + i, 8)},
                      {"EMPRESA", empresa.codigo},
                      {"S_EMPRESA", empresa.texto},
                      {"CARGO", cargo.codigo},
                      {"S_CARGO", cargo.texto},
                      {"PER_CONDUCIR", std::string("B, C")},
                      {"CADUCA_PER_CON", c.Dia(c.Entre(400, 3000))},
                      {"FECHA_ALTA", c.Dia(-c.Entre(400, 3000))}};
    // A price of 0 means none: the field is left out of the row instead of being written as 0.
    // Drivers take this path.
    if (precio_hora > 0) fila.push_back({"PRECIO_HORA", precio_hora});
    ++c.Cuentas.people;
    return c.AnadirNombrada("Conductores", "CONDUCTOR", nombre, fila);
  };
  // Ten vehicles give 10 / 4 = 2 drivers, and three give 0, raised to 1. The minimum matters:
  // Vehiculos takes a remainder by the number of drivers, and Dibujar draws from the mechanics, so
  // neither list may be empty.
  for (int i = 0; i < std::max(1, n / 4); ++i) c.Conductores.push_back(persona(Numerada("CONDUCTOR ", i + 1), conductor, i, 0));
  for (int i = 0; i < std::max(1, n / 20); ++i)
    c.Mecanicos.push_back(persona(Numerada("MECÁNICO ", i + 1), mecanico, i, 25.0 + c.Entre(0, 10)));
}

// Articles: one per 4 vehicles (at least 20), each with two entries.
void Almacen(TContextoAmpliacion& c) {
  // 200 vehicles give 50 articles; 40 would give 10, so the minimum of 20 applies.
  const int n = std::max(20, c.Opciones().vehicles / 4);
  for (int i = 0; i < n; ++i) {
    const TFilaNombrada& proveedor = c.Proveedores[static_cast<std::size_t>(i) % c.Proveedores.size()];
    TArticuloAmpliado a;
    a.referencia = Numerada("REF-", i + 1, 6);
    // Drawn in whole cents, from 5.00 to 205.00: a draw of 1234 gives 5.0 + 12.34 = 17.34. The
    // price is kept in `a` because the stock row, both entries and the later parts lines must
    // agree on it.
    a.precio = 5.0 + c.Entre(0, 20000) / 100.0;
    a.nombre = c.AnadirNombrada("StockRep", "ARTICULO", Numerada("ARTÍCULO ", i + 1, 6),
                                {{"REFERENCIA", a.referencia},
                                 {"PROVEEDOR", proveedor.codigo},
                                 {"S_PROVEEDOR", proveedor.texto},
                                 {"GRUPO", c.Grupo.codigo},
                                 {"S_GRUPO", c.Grupo.texto},
                                 {"CANTIDAD", static_cast<double>(c.Entre(10, 500))},
                                 {"PRECIO", a.precio},
                                 {"STOCK_MINIMO", 2.0},
                                 {"F_STOCK_MINIMO", true}});
    for (int e = 0; e < 2; ++e) {
      const double cantidad = c.Entre(5, 100);
      // With discount and tax rates of 0, amount, base and total are all quantity times price: 10
      // at 17.34 gives 173.40, with a tax of 0.
      const TLineMoney m = LineMoney(cantidad, a.precio, 0, 0);
      c.Anadir("EntraRep", {{"REFERENCIA", a.referencia},
                            {"ARTICULO", a.nombre.texto},
                            {"COD_ARTICULO", a.nombre.codigo},
                            {"FECHA", c.Dia(-c.Entre(1, 360))},
                            {"CANTIDAD", cantidad},
                            {"PRECIO", a.precio},
                            {"PROVEEDOR", proveedor.codigo},
                            {"S_PROVEEDOR", proveedor.texto},
                            {"FAMILIA", c.Grupo.codigo},
                            {"S_FAMILIA", c.Grupo.texto},
                            {"IMPORTE", m.amount},
                            {"BASE_IMPONIBLE", m.base},
                            {"IMPUESTOS", m.tax},
                            {"TOTAL", m.total}});
      ++c.Cuentas.entries;
    }
    // Stored only now, when `a` has the code its stock row was given.
    c.Articulos.push_back(a);
    ++c.Cuentas.articles;
  }
}

// Vehicles with their fuel and driver rows.
void Vehiculos(TContextoAmpliacion& c) {
  const int n = c.Opciones().vehicles;
  for (int i = 0; i < n; ++i) {
    TVehiculoAmpliado v;
    // These pointers go into the context's vectors and are kept in Vehiculos for the later parts.
    // Empresas and Conductores must therefore not grow once this part has started, or the pointers
    // would dangle.
    v.empresa = &c.Empresas[static_cast<std::size_t>(i) % c.Empresas.size()];
    v.conductor = &c.Conductores[static_cast<std::size_t>(i) % c.Conductores.size()];
    v.unidad = Numerada("A", i + 1, 5);
    // The lower limit of 20000 keeps KM_INICIO, written below as this value less 20000, from going
    // under 0.
    v.km = c.Entre(20000, 900000);
    // The first vehicle gets the plate "A-00001-FLT" and the unit "A00001". FECHA_MATRICULA lies
    // at least 400 days back, so it never falls after FECHA_ALTA, which is fixed at 400 days back.
    v.matricula = c.AnadirNombrada("Matriculas", "MATRICULA", Numerada("A-", i + 1, 5) + "-FLT",
                                   {{"COD_UNIDAD", v.unidad},
                                    {"EMPRESA", v.empresa->codigo},
                                    {"S_EMPRESA", v.empresa->texto},
                                    {"TIPO_VEHI", c.Tipo.codigo},
                                    {"S_TIPOVEHI", c.Tipo.texto},
                                    {"MARCA", c.Marca.codigo},
                                    {"S_MARCA", c.Marca.texto},
                                    {"MODELO", c.Modelo.codigo},
                                    {"S_MODELO", c.Modelo.texto},
                                    {"KM_INICIO", v.km - 20000},
                                    {"KILOMETROS", v.km},
                                    {"FECHA_MATRICULA", c.Dia(-c.Entre(400, 4000))},
                                    {"FECHA_ALTA", c.Dia(-400)},
                                    {"REMOLQUE", false},
                                    {"S_REMOLQUE", "NO"},
                                    {"ESTADO_VEHI", "0"},
                                    {"CONTROL_MANTTO", 0},
                                    {"DISPONIBLE", true},
                                    {"CONDUCTOR", v.conductor->codigo},
                                    {"S_CONDUCTOR", v.conductor->texto},
                                    {"COMBUS_PROPIO", false}});
    // Combustible writes the same order number 1 in ORDEN_COMBUS1 of its refuellings, so the two
    // should change together.
    c.Anadir("CombusVehi", {{"COMBUSTIBLE", std::string("GASÓLEO")},
                            {"MATRICULA", v.matricula.codigo},
                            {"S_MATRICULA", v.matricula.texto},
                            {"COD_UNIDAD", v.unidad},
                            {"ORDEN_COMBUS", std::int32_t{1}}});
    c.Anadir("ConductorVehi", {{"MATRICULA", v.matricula.codigo},
                               {"COD_CONDUCTOR", v.conductor->codigo},
                               {"CONDUCTOR", v.conductor->texto}});
    // The copy is taken after the plate's row is written, so it carries the code that the later
    // parts put in their MATRICULA fields.
    c.Vehiculos.push_back(v);
    ++c.Cuentas.vehicles;
  }
}

// The lines of a maintenance record or a breakdown: drawn first, so that
// the record carries their sums, written once the record has its code.
struct TLineas {
  // Points into the context's Mecanicos, as `piezas` does into Articulos; both lists are complete
  // before lines are drawn.
  const TFilaNombrada* mecanico = nullptr;
  // The labour price is the same for all records and does not depend on the mechanic drawn, whose
  // TFilaNombrada holds only a code and a name.
  double horas = 0, precio_hora = 30.0;
  std::vector<std::pair<const TArticuloAmpliado*, double>> piezas;
  double mano_obra = 0, materiales = 0;
};

// Draws one labour line and `piezas` parts lines and adds up their totals, writing nothing. The
// sums use the same LineMoney calls with zero rates as Escribir, so the record's totals agree with
// the lines written later.
TLineas Dibujar(TContextoAmpliacion& c, int piezas) {
  TLineas l;
  // Entre includes both ends, hence the size less 1. An empty list would ask for a number in [0,
  // -1], so Personal must have run.
  l.mecanico = &c.Mecanicos[static_cast<std::size_t>(c.Entre(0, static_cast<int>(c.Mecanicos.size()) - 1))];
  // Half-hour steps from 0.5 to 8 hours: a draw of 7 gives 3.5 hours, which at 30.0 makes 105.00
  // of labour.
  l.horas = c.Entre(1, 16) / 2.0;
  l.mano_obra = LineMoney(l.horas, l.precio_hora, 0, 0).total;
  for (int p = 0; p < piezas; ++p) {
    // Articles are drawn independently, so one record can have the same article on two lines.
    const TArticuloAmpliado* a =
        &c.Articulos[static_cast<std::size_t>(c.Entre(0, static_cast<int>(c.Articulos.size()) - 1))];
    const double cantidad = c.Entre(1, 4);
    l.piezas.push_back({a, cantidad});
    l.materiales += LineMoney(cantidad, a->precio, 0, 0).total;
  }
  return l;
}

// A maintenance record's or a breakdown's row: its vehicle, workshop and
// the totals of its lines (the grand total under `total`), then `mas`.
TFieldRow Registro(const TVehiculoAmpliado& v, const TFilaNombrada& taller, const TLineas& l, const char* total,
                   const TFieldRow& mas) {
  // The grand total's field name is a parameter because the two tables differ: TOTAL_MANTTO for
  // maintenance, TOTAL_REP for breakdowns. Labour of 105.00 and parts of 40.00 give 145.00 there.
  TFieldRow fila = {{"MATRICULA", v.matricula.codigo},
                    {"S_MATRICULA", v.matricula.texto},
                    {"COD_UNIDAD", v.unidad},
                    {"TALLER", taller.codigo},
                    {"S_TALLER", taller.texto},
                    {"TOTAL_MOB", l.mano_obra},
                    {"TOTAL_MAT", l.materiales},
                    {"TOTAL_REP_EXT", 0.0},
                    {total, l.mano_obra + l.materiales}};
  // The extra fields go last, and Anadir puts fields in row order, so they are set after the
  // common ones.
  fila.insert(fila.end(), mas.begin(), mas.end());
  return fila;
}

// Writes the labour line and the parts lines, each parts line issued from
// the warehouse when `salidas`.
void Escribir(TContextoAmpliacion& c, const TLineas& l, const TVehiculoAmpliado& v, const char* horas,
              const char* repuestos, const char* clave, std::int32_t registro, TDay fecha, bool salidas) {
  // The record has to be appended first, because each line carries its code, `registro`, in the
  // field named by `clave`. This gives the same labour total that Dibujar added to the record.
  const TLineMoney obra = LineMoney(l.horas, l.precio_hora, 0, 0);
  c.Anadir(horas, {{"MATRICULA", v.matricula.codigo},
                   {"S_MATRICULA", v.matricula.texto},
                   {clave, registro},
                   {"FECHA", fecha},
                   {"OPERARIO", l.mecanico->codigo},
                   {"S_OPERARIO", l.mecanico->texto},
                   {"HORAS_TRABAJO", l.horas},
                   {"PRECIO_HORA", l.precio_hora},
                   {"IMPORTE", obra.amount},
                   {"BASE_IMPONIBLE", obra.base},
                   {"IMPUESTOS", obra.tax},
                   {"TOTAL", obra.total}});
  for (const auto& [a, cantidad] : l.piezas) {
    const TLineMoney m = LineMoney(cantidad, a->precio, 0, 0);
    // The fields that the parts line and the warehouse issue have in common, built once so both
    // rows show the same figures. `clave` is among them, so a table pair used with `salidas` true
    // needs that field in SalidaRep as well.
    const TFieldRow comunes = {{"FECHA", fecha},
                               {"COD_ARTICULO", a->nombre.codigo},
                               {"REFERENCIA", a->referencia},
                               {"GRUPO_REPU", c.Grupo.codigo},
                               {"S_GRUPO_REPU", c.Grupo.texto},
                               {"CANTIDAD", cantidad},
                               {"PRECIO", a->precio},
                               {"IMPORTE", m.amount},
                               {"BASE_IMPONIBLE", m.base},
                               {"IMPUESTOS", m.tax},
                               {"TOTAL", m.total},
                               {clave, registro}};
    TFieldRow linea = comunes;
    linea.push_back({"MATRICULA", v.matricula.codigo});
    linea.push_back({"REPUESTOS", a->nombre.texto});
    // The flag repeats `salidas`, so a line is marked exactly when the SalidaRep row below is
    // written for it.
    linea.push_back({"DESCONT_ALMA", salidas});
    c.Anadir(repuestos, linea);
    if (!salidas) continue;
    TFieldRow salida = comunes;
    // SalidaRep has its own names for the article's text and the vehicle, which is why these
    // fields are not in `comunes`.
    salida.push_back({"ARTICULO", a->nombre.texto});
    salida.push_back({"MATRI_VEHI", v.matricula.codigo});
    salida.push_back({"S_MATRI_VEHI", v.matricula.texto});
    salida.push_back({"F_VEHICULO", true});
    c.Anadir("SalidaRep", salida);
    ++c.Cuentas.issues;
  }
}

// Ten maintenance records of 3 to 6 lines per vehicle, a month apart, and
// the next due of the last one's task.
void Mantenimiento(TContextoAmpliacion& c) {
  int hechos = 0;
  // Reads the vehicles, workshops, tasks, mechanics and articles of the earlier parts. For each
  // record the order is fixed: draw the lines, append the record with their totals, then write the
  // rows that carry its code.
  for (const TVehiculoAmpliado& v : c.Vehiculos) {
    for (int r = 0; r < 10; ++r) {
      const TFilaNombrada& taller = c.Talleres[static_cast<std::size_t>(c.Entre(0, static_cast<int>(c.Talleres.size()) - 1))];
      // Tasks rotate instead of being drawn: with four of them, r = 9 takes index 1, so the next
      // due row below is for the second task.
      const TFilaNombrada& tarea = c.Tareas[static_cast<std::size_t>(r) % c.Tareas.size()];
      // Records start 30 days apart, from 300 days back at r = 0 to 30 at r = 9, each moved up to
      // 20 days later. Two neighbours are thus at least 10 and at most 50 days apart, the dates
      // stay in order, and the last is at least 10 days before today.
      const TDay fecha = c.Dia(-30 * (10 - r) + c.Entre(0, 20));
      // The reading rises by 5000 km per record, in step with the dates: a vehicle at 100000 km
      // has 50000 at r = 0 and 95000 at r = 9.
      const std::int32_t km = v.km - 5000 * (10 - r);
      // Two to five parts lines plus the labour line make the 3 to 6 lines of a record.
      const TLineas l = Dibujar(c, c.Entre(2, 5));
      const std::int32_t codigo =
          c.Anadir("Mantenimiento", Registro(v, taller, l, "TOTAL_MANTTO",
                                             {{"FECHA", fecha},
                                              {"KILOMETROS", km},
                                              {"TIPO_VEHI", c.Tipo.codigo},
                                              {"S_TIPOVEHI", c.Tipo.texto},
                                              {"MARCA", c.Marca.codigo},
                                              {"S_MARCA", c.Marca.texto},
                                              {"MODELO", c.Modelo.codigo},
                                              {"S_MODELO", c.Modelo.texto},
                                              {"S_EMPRESA", v.empresa->texto},
                                              {"HORAS_TRABAJO", l.horas}}));
      Escribir(c, l, v, "HorasRepMantto", "RepuMantto", "COD_MANTTO", codigo, fecha, true);
      c.Anadir("TareasManttoRealizadas", {{"MATRICULA", v.matricula.codigo},
                                          {"S_MATRICULA", v.matricula.texto},
                                          {"TAREA", tarea.codigo},
                                          {"S_TAREA", tarea.texto},
                                          {"FECHA", fecha},
                                          {"COD_MANTTO", codigo}});
      ++c.Cuentas.maintenance;
      // The 1 is the labour line, which is not in `piezas`.
      c.Cuentas.maintenance_lines += 1 + static_cast<int>(l.piezas.size());
      // The same sum that Registro wrote as TOTAL_MANTTO, so the count can be checked against the
      // table.
      c.Cuentas.maintenance_total += l.mano_obra + l.materiales;
      // Only the last of the ten records sets a next due: one year after its date and 60000 km
      // after its reading, so 95000 km gives 155000.
      if (r == 9) {
        c.Anadir("ProxMantto", {{"MATRICULA", v.matricula.codigo},
                                {"TAREA", tarea.texto},
                                {"COD_TAREA", tarea.codigo},
                                {"COD_MANTTO", codigo},
                                {"FECHA", fecha},
                                {"KILOMETROS", km},
                                {"FECHAPROXMANTTO", TDay{fecha.value + 365}},
                                {"KMPROXMANTTO", km + 60000}});
      }
    }
    // Counts finished vehicles and reports at each hundred: 250 vehicles report 100, 200 and then
    // 250 from the call after the loop. That last call also reports 0 when there are no vehicles.
    if (++hechos % 100 == 0) c.Progreso(hechos);
  }
  c.Progreso(hechos);
}

// One closed breakdown per vehicle, with a labour and a parts line.
void Averias(TContextoAmpliacion& c) {
  for (const TVehiculoAmpliado& v : c.Vehiculos) {
    const TFilaNombrada& taller = c.Talleres[static_cast<std::size_t>(c.Entre(0, static_cast<int>(c.Talleres.size()) - 1))];
    // One draw sets both the date and the reading, at 100 km a day: 50 days back on a vehicle at
    // 100000 km gives 95000.
    const int hace = c.Entre(10, 300);
    const TDay fecha = c.Dia(-hace);
    const TLineas l = Dibujar(c, 1);
    // The end date is two days after the start, matching DIAS_TALLER. As the start is at least 10
    // days back, the breakdown is over at least 8 days before today.
    const std::int32_t codigo = c.Anadir("Averias", Registro(v, taller, l, "TOTAL_REP",
                                                             {{"FECHAINICIO", fecha},
                                                              {"FECHAFIN", TDay{fecha.value + 2}},
                                                              {"DIAS_TALLER", std::int32_t{2}},
                                                              {"KILOMETROS", v.km - 100 * hace},
                                                              {"CONDUCTOR", v.conductor->codigo},
                                                              {"S_CONDUCTOR", v.conductor->texto},
                                                              {"EMPRESA", v.empresa->codigo},
                                                              {"S_EMPRESA", v.empresa->texto},
                                                              {"TOTAL_HORAS_REP", l.horas}}));
    // With `salidas` false the parts line is not marked as taken from the warehouse, no SalidaRep
    // row is written and the issues count does not move.
    Escribir(c, l, v, "HorasRepAver", "RepuAverias", "COD_AVERIA", codigo, fecha, false);
    ++c.Cuentas.breakdowns;
  }
}

// Two refuellings per vehicle, paid outside (no tank).
void Combustible(TContextoAmpliacion& c) {
  for (const TVehiculoAmpliado& v : c.Vehiculos) {
    for (int i = 0; i < 2; ++i) {
      const double litros = c.Entre(100, 400);
      // The two refuellings join up: at 100000 km the first goes from 98200 to 98800, 14 days
      // back, and the second from 98800 to 99400, 7 days back. The 600 here, in KM_ANTERIOR1 and
      // in RECORRIDO_1 must stay equal for that.
      const std::int32_t km = v.km - 600 * (2 - i);
      // The amount is litres times the fixed price, so 250 litres at 1.3 give 325.00 in both
      // IMPORTE1 and TOTAL_1.
      c.Anadir("Combustible", {{"MATRICULA", v.matricula.codigo},
                               {"S_MATRICULA", v.matricula.texto},
                               {"FECHA1", c.Dia(-7 * (2 - i))},
                               {"ORDEN_COMBUS1", std::int32_t{1}},
                               {"KM_ANTERIOR1", km - 600},
                               {"KM_ACTUAL1", km},
                               {"RECORRIDO_1", std::int32_t{600}},
                               {"CANTIDAD1", litros},
                               {"PRECIO1", 1.3},
                               {"IMPORTE1", litros * 1.3},
                               {"TOTAL_1", litros * 1.3},
                               {"COMBUS_PROPIO1", false},
                               {"REPOSTADO_POR1", v.conductor->codigo},
                               {"S_REPOS_POR1", v.conductor->texto}});
      ++c.Cuentas.refuellings;
    }
  }
}

}  // namespace
}  // namespace ampliacion

const std::vector<TParteAmpliacion>& PartesAmpliacion() {
  // Built once, on the first call, so the returned reference stays valid for later callers. A new
  // part belongs after those whose lists it reads: mantenimiento and averias need the workshops,
  // mechanics, articles and vehicles, and combustible needs the vehicles. Placing a part that
  // draws numbers before others also changes the rows those others get from the same seed.
  static const std::vector<TParteAmpliacion> partes = {
      {"catalogos", ampliacion::Catalogos},       {"personal", ampliacion::Personal},
      {"almacen", ampliacion::Almacen},           {"vehiculos", ampliacion::Vehiculos},
      {"mantenimiento", ampliacion::Mantenimiento}, {"averias", ampliacion::Averias},
      {"combustible", ampliacion::Combustible},
  };
  return partes;
}

}  // namespace schema
