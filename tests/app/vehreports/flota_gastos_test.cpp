// The expense run of "Todos los Vehículos" over a generated fleet reads each
// source once for all vehicles: every vehicle's rows are those its own
// sources give, row for row, and nothing more.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/vehreports/gastos_equipos_repu.h"
#include "app/vehreports/gastos_vehiculos.h"
#include "tests/app/vehreports/flota_fixture.h"

namespace vehreports::testing {
namespace {

// A ListaGastos row's sums: labour, its taxes, material, its taxes, total.
using TCifras = std::vector<double>;
using TFilas = std::map<std::pair<int, int>, TCifras>;

// The key is the row's MATRICULA and ORDEN_TAREA. Two rows with the same pair would share one
// entry, so the map's size counts distinct keys and not rows.
TFilas FilasListaGastos(const calc::CalcContext& ctx) {
  TFilas filas;
  calc::TConsulta q(ctx, calc::TBase::Local, {"Select * Into Memory DbFilasGastos from ListaGastos"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TCifras& c = filas[{calc::Entero(q.Campo("MATRICULA")), calc::Entero(q.Campo("ORDEN_TAREA"))}];
    // This order is the layout of TCifras. The expected figures are built by position in the same
    // order, so a change here must be made there too.
    for (const char* campo : {"IMPORTE_MOB", "IMPUESTOS_MOB", "IMPORTE_MAT", "IMPUESTOS_MAT", "TOTAL"}) {
      c.push_back(calc::Numero(q.Campo(campo)));
    }
  }
  return filas;
}

// "Todos los Vehículos" over the period, with or without taxes.
TCriteriosInformes CriteriosFlota(const TPeriodoGasto& p, bool con_impuestos) {
  // TipoGastoVehi keeps its default, under which the run covers every category; the parts list
  // test sets it afterwards.
  TCriteriosInformes c;
  c.Tipo = 10;
  c.SoloMatriSel = false;
  c.ConImpuestos = con_impuestos;
  c.FechaDesde = p.Desde;
  c.FechaHasta = p.Hasta;
  return c;
}

// What one vehicle's own sources give, as the per-vehicle run wrote it
// (with taxes).
TFilas FilasPorVehiculo(const calc::CalcContext& ctx, const TPeriodoGasto& p) {
  using C = const calc::CalcContext&;
  // Pairs each category's order code with the function that computes it for one vehicle. Juntos
  // brings their different results to one type, and of the routes only the Otros part is taken.
  // The lambdas hold p by reference, so the list must not outlive this call.
  const std::vector<std::pair<int, std::function<TSumasGasto(C, int)>>> fuentes = {
      {orden_gasto::kAccidentes, [&](C c, int v) { return GastoAccidentes(c, v, p).Juntos(); }},
      {orden_gasto::kAverias, [&](C c, int v) { return GastoAverias(c, v, p).Juntos(); }},
      {orden_gasto::kCombustible, [&](C c, int v) { return GastoCombustible(c, v, p).Juntos(); }},
      {orden_gasto::kControles, [&](C c, int v) { return GastoControles(c, v, p).Juntos(); }},
      {orden_gasto::kDotacion, [&](C c, int v) { return GastoDotacion(c, v, p).Juntos(); }},
      {orden_gasto::kMantenimiento, [&](C c, int v) { return GastoMantenimiento(c, v, p).Juntos(); }},
      {orden_gasto::kMultas, [&](C c, int v) { return GastoMultas(c, v, p).Juntos(); }},
      {orden_gasto::kNeumaticos, [&](C c, int v) { return GastoNeumaticos(c, v, p).Juntos(); }},
      {orden_gasto::kRutasOtros, [&](C c, int v) { return GastoRutas(c, v, p).Otros.Juntos(); }},
  };
  TFilas filas;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo Into Memory DbCodigosFlota from Matriculas"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    const int v = calc::Entero(q.Campo("CODIGO"));
    for (const auto& [orden, fuente] : fuentes) {
      const TAcumGasto a = AcumDe(fuente(ctx, v));
      // The run writes no row for a category without expense. An entry of zeros here would make
      // the sizes differ in MismasFilas.
      if (a.Vacio()) continue;
      // The total is added up here and not read from a source, so it also checks the TOTAL column:
      // 100 + 21 + 50 + 10.5 must be stored as 181.5.
      filas[{v, orden}] = {a.BaseMob, a.ImpuMob, a.BaseMat, a.ImpuMat, a.BaseMob + a.ImpuMob + a.BaseMat + a.ImpuMat};
    }
  }
  return filas;
}

// Equal sizes plus every expected key found prove that both maps have the same keys, so a row too
// many fails as well. A failed ASSERT leaves only this function; the calling test goes on.
void MismasFilas(const TFilas& flota, const TFilas& por_vehiculo) {
  ASSERT_EQ(flota.size(), por_vehiculo.size());
  for (const auto& [clave, cifras] : por_vehiculo) {
    const auto it = flota.find(clave);
    ASSERT_NE(it, flota.end()) << "vehicle " << clave.first << " category " << clave.second;
    for (std::size_t i = 0; i < cifras.size(); ++i) {
      // The two sides may add the same amounts in a different order, so the sums are compared with
      // a tolerance and not bit for bit.
      EXPECT_NEAR(it->second[i], cifras[i], 1e-6) << "vehicle " << clave.first << " category " << clave.second;
    }
  }
}

// The vehicles' codes in the run's order.
std::vector<int> CodigosFlota(const calc::CalcContext& ctx) {
  std::vector<int> codigos;
  calc::TConsulta q(ctx, calc::TBase::Principal, {"Select Codigo Into Memory DbCodigosFlota from Matriculas"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) codigos.push_back(calc::Entero(q.Campo("CODIGO")));
  return codigos;
}

// ListaRepu's rows in the order written: the vehicle, then what the row
// copied of its line.
std::vector<std::string> FilasListaRepu(const calc::CalcContext& ctx) {
  // Each row becomes one text, so two lists can be compared whole, order included. CODIGO only
  // sorts and is left out of the text: the two passes may number their rows differently.
  std::vector<std::string> filas;
  calc::TConsulta q(ctx, calc::TBase::Local, {"Select * Into Memory DbFilasRepu from ListaRepu", "Order By Codigo"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    std::string fila = std::to_string(calc::Entero(q.Campo("MATRICULA")));
    for (const char* campo : {"S_MATRICULA", "ARTICULO", "NOTAS", "S_PROVEEDOR"}) {
      fila += "|" + calc::Texto(q.Campo(campo)).toStdString();
    }
    for (const char* campo : {"FECHA", "CANTIDAD", "PRECIO", "IMPORTE", "BASE_IMPONIBLE", "IMPUESTOS", "TOTAL"}) {
      // to_string writes six decimals, 12.5 as "12.500000", so figures that differ only beyond the
      // sixth decimal normally count as equal.
      fila += "|" + std::to_string(calc::Numero(q.Campo(campo)));
    }
    filas.push_back(fila);
  }
  return filas;
}

}  // namespace

TEST_F(FlotaTest, TheFleetsExpenseRunGivesEachVehicleWhatItsOwnSourcesGive) {
  // A period that cuts through the fleet's records: its ends apply to every
  // line table alike.
  {
    // From 150 to 7 days back, so records at both ends of the fleet's history can fall outside the
    // period.
    const TPeriodoGasto periodo{hoy_.addDays(-150), hoy_.addDays(-7)};
    const TCriteriosInformes c = CriteriosFlota(periodo, true);
    const auto inicio = std::chrono::steady_clock::now();
    const TResultadoGastos r = GenerarGastosMatriculas(ctx(), c);
    AnotarMedida("expense run of " + std::to_string(vehiculos_) + " vehicles", inicio);
    const TFilas flota = FilasListaGastos(ctx());
    // The run's own count of rows against the distinct keys read back: they agree only if no
    // vehicle has two rows of one category.
    EXPECT_EQ(r.FilasGastos, static_cast<int>(flota.size()));
    // Computed from the same database after the run, one vehicle and one category at a time. This
    // is the slow way that the fleet run must match.
    const TFilas esperadas = FilasPorVehiculo(ctx(), periodo);
    // The fleet's maintenance, breakdowns and refuellings give rows for
    // most vehicles.
    EXPECT_GT(esperadas.size(), static_cast<std::size_t>(vehiculos_));
    MismasFilas(flota, esperadas);
  }
}


TEST_F(FlotaTest, TheFleetsPartsListGivesEachVehicleItsOwnLinesInTheSameOrder) {
  const TPeriodoGasto periodo{hoy_.addDays(-200), hoy_.addDays(-10)};
  TCriteriosInformes c = CriteriosFlota(periodo, false);
  // Limits the run to parts, which go to ListaRepu and are counted in FilasRepu.
  c.TipoGastoVehi = TGastoVehi::Repuestos;
  const auto inicio = std::chrono::steady_clock::now();
  const TResultadoGastos r = GenerarGastosMatriculas(ctx(), c);
  AnotarMedida("parts list of " + std::to_string(vehiculos_) + " vehicles", inicio);
  // Read before the table is emptied, because the second pass writes its rows into the same
  // ListaRepu.
  const std::vector<std::string> flota = FilasListaRepu(ctx());
  EXPECT_EQ(r.FilasRepu, static_cast<int>(flota.size()));

  // Each vehicle on its own, in the same order, into the emptied table.
  calc::TTabla repu(ctx(), calc::TBase::Local, "ListaRepu");
  // Without this the per-vehicle rows would follow those of the fleet run and the final comparison
  // would see both sets.
  repu->EmptyTable();
  repu->Refresh();
  int escritas = 0;
  // Reads the columns that identify a vehicle in the parts rows. The vehicles come in the table's
  // order, which the fleet run must have followed for the two lists to match.
  calc::TConsulta q(ctx(), calc::TBase::Principal,
                    {"Select Codigo, Matricula, S_TipoVehi, Cod_Unidad, S_Marca, S_Modelo, S_Empresa",
                     "Into Memory DbVehiRepu from Matriculas"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TIdentidadGasto v;
    v.Codigo = calc::Entero(q.Campo("CODIGO"));
    v.Matricula = calc::Texto(q.Campo("MATRICULA"));
    v.Tipo = calc::Texto(q.Campo("S_TIPOVEHI"));
    v.Unidad = calc::Texto(q.Campo("COD_UNIDAD"));
    v.Marca = calc::Texto(q.Campo("S_MARCA"));
    v.Modelo = calc::Texto(q.Campo("S_MODELO"));
    v.Empresa = calc::Texto(q.Campo("S_EMPRESA"));
    // Returns the number of rows it wrote; their sum must equal the fleet run's count before the
    // contents are compared.
    escritas += GastosRepuestos(ctx(), repu, v, periodo, 0);
  }
  EXPECT_EQ(escritas, r.FilasRepu);
  // The fleet's maintenance lines and warehouse issues give parts to most
  // vehicles.
  EXPECT_GT(escritas, vehiculos_);
  EXPECT_EQ(flota, FilasListaRepu(ctx()));
}

TEST_F(FlotaTest, TheFleetsMachinesGetWhatTheirOwnSourcesGive) {
  // Machines on every fifth vehicle and one on none, each with lines of
  // every category, live and history, some outside the period.
  const std::vector<int> vehiculos = CodigosFlota(ctx());
  const TPeriodoGasto periodo{hoy_.addDays(-120), hoy_.addDays(-5)};
  std::vector<int> montados_en;
  for (std::size_t i = 0; i < vehiculos.size(); i += 5) montados_en.push_back(vehiculos[i]);
  // 0 stands for no vehicle. It goes last, so equipos.back() is the unmounted machine in the check
  // near the end.
  montados_en.push_back(0);
  std::vector<int> equipos;
  for (const int montado : montados_en) {
    // The machine's index, taken before it is added. It goes into its names, dates and amounts, so
    // that figures credited to the wrong machine show up.
    const int n = static_cast<int>(equipos.size());
    const int e = Insertar("Equipos1", {{"MATRI_EQUI", "EQ-" + std::to_string(n)},
                                       {"COD_EQUIPO", "C" + std::to_string(n)},
                                       {"S_TIPO_EQUI", "GRUA"},
                                       {"MATRI_VEHI", montado}});
    equipos.push_back(e);
    // Spreads the dates over 0 to 159 days back, while the period covers 5 to 120. Machine 0 has
    // its line k = 0 today, outside the period, and k = 1 at 31 days back, inside it.
    const auto dia = [&](int k) { return calc::DiaMotor(hoy_.addDays(-((n * 7 + k * 31) % 160))); };
    for (const char* tabla : {"HorRepManttoEqui", "HistoHorRepMttoEqui", "RepuAveriasEqui", "HistoRepuAverEqui",
                              "HorRepAverEqui", "RepuManttoEqui"}) {
      for (int k = 0; k < 2; ++k) {
        // Differs by machine and by line: machine 2 with k = 1 has base 31, taxes 6.51 and total
        // 37.51.
        const double base = 10.0 * (n + 1) + k;
        Insertar(tabla, {{"COD_EQUIPO", e},
                         {"FECHA", dia(k)},
                         {"BASE_IMPONIBLE", base},
                         {"IMPUESTOS", base * 0.21},
                         {"TOTAL", base * 1.21}});
      }
    }
    Insertar("RepExternaEqui", {{"COD_EQUIPO", e},
                                {"FECHA_INI", dia(3)},
                                {"BASE_IMPONIBLE_MOB", 7.0 * n},
                                {"IMPUESTOS_MOB", 1.0},
                                {"BASE_IMPONIBLE_MAT", 3.0},
                                {"IMPUESTOS_MAT", 0.5}});
    // One record with two refuellings, each with its own date. For machine 5 they fall 159 and 30
    // days back, so only the second lies in the period.
    Insertar("CombusEqui", {{"COD_EQUIPO", e}, {"FECHA1", dia(4)}, {"TOTAL_1", 40.0 + n}, {"FECHA2", dia(5)},
                            {"TOTAL_2", 12.5}});
    // The total includes the traffic fee: for machine 3 it is 100 + 7 + 21 = 128.
    Insertar("HistoControlesEqui", {{"COD_EQUIPO", e},
                                    {"RENOVACION", dia(6)},
                                    {"BASE_IMPONIBLE", 100.0},
                                    {"TASA_TRAFICO", 4.0 + n},
                                    {"IMPUESTOS", 21.0},
                                    {"TOTAL", 125.0 + n}});
  }

  const TCriteriosInformes c = CriteriosFlota(periodo, true);
  // Every category: the vehicles' and the machines'.
  GenerarGastosMatriculas(ctx(), c);
  TFilas maquinas;
  for (const auto& [clave, cifras] : FilasListaGastos(ctx())) {
    // Takes the machines' categories as one unbroken range of order codes. In these rows the first
    // part of the key is the machine's code, which may equal some vehicle's code; the category
    // keeps them apart.
    if (clave.second >= orden_gasto::kAveriasEquipo && clave.second <= orden_gasto::kControlesEquipo) {
      maquinas[clave] = cifras;
    }
  }

  TFilas esperadas;
  // The machines grouped by the vehicle that carries them; the expected rows are built from these
  // groups alone.
  const TEquiposVehiculos montados = EquiposVehiculos(ctx());
  for (const auto& [vehiculo, lista] : montados) {
    for (const TIdentidadGasto& e : lista) {
      // Adds an expected row only when there is some expense, as the run does, with the figures in
      // the order of TCifras.
      const auto fila = [&](int orden, const TAcumGasto& a) {
        if (!a.Vacio()) esperadas[{e.Codigo, orden}] = {a.BaseMob, a.ImpuMob, a.BaseMat, a.ImpuMat,
                                                        a.BaseMob + a.ImpuMob + a.BaseMat + a.ImpuMat};
      };
      fila(orden_gasto::kAveriasEquipo, AcumDe(GastoAveriasEquipo(ctx(), e.Codigo, periodo).Juntos()));
      fila(orden_gasto::kManttoEquipo, AcumDe(GastoManttoEquipo(ctx(), e.Codigo, periodo).Juntos()));
      fila(orden_gasto::kControlesEquipo, AcumDe(GastoControlesEquipo(ctx(), e.Codigo, periodo).Juntos()));
      // Fuel: its base alone, in the labour column.
      TAcumGasto combustible;
      combustible.BaseMob = ValorSuma(GastoCombustibleEquipo(ctx(), e.Codigo, periodo).Juntos().ManoObra.Base);
      if (!combustible.Vacio()) {
        esperadas[{e.Codigo, orden_gasto::kCombustibleEquipo}] = {combustible.BaseMob, 0, 0, 0, combustible.BaseMob};
      }
    }
  }
  // Every mounted machine has lines in the period; the unmounted one none.
  EXPECT_GT(esperadas.size(), 2 * (equipos.size() - 1));
  // Checked apart from the comparison, so that a row for the machine mounted on nothing is
  // reported as such.
  for (const auto& [clave, cifras] : maquinas) EXPECT_NE(clave.first, equipos.back()) << "an unmounted machine";
  MismasFilas(maquinas, esperadas);
}

TEST_F(FlotaTest, TheFleetsRefuellingsCountEachOfTheirThreeLinesByItsOwnDateAndFuel) {
  // Refuellings of three lines on every third vehicle: each line its own
  // date (one of them none), fuel and counters, live and history.
  const std::vector<int> vehiculos = CodigosFlota(ctx());
  for (std::size_t i = 0; i < vehiculos.size(); i += 3) {
    // The vehicle's position, not its code, drives the dates and amounts below, so they do not
    // depend on how the generator numbers vehicles.
    const int k = static_cast<int>(i);
    for (const char* tabla : {"Combustible", "HistoCombustible"}) {
      calc::testing::TFila fila = {{"MATRICULA", vehiculos[i]}};
      for (int n = 1; n <= 3; ++n) {
        const std::string l = std::to_string(n);
        if ((k + n) % 5 != 0) fila.push_back({"FECHA" + l, calc::DiaMotor(hoy_.addDays(-((k * 13 + n * 47) % 200)))});
        // Alternates fuels 1 and 2 within a record: at position 0 the three lines have 2, 1 and 2.
        fila.push_back({"COMBUSTIBLE" + l, 1 + (k + n) % 2});
        fila.push_back({"TOTAL_" + l, 10.0 * n + k});
        fila.push_back({"IMPORTE" + l, 11.0 * n + k});
        fila.push_back({"KM_ANTERIOR" + l, 1000 * n + k});
        // The distance is 300 + n, so 301, 302 and 303 km for the three lines: a wrong sum hints
        // at which line was missed or counted twice.
        fila.push_back({"KM_ACTUAL" + l, 1000 * n + k + 300 + n});
        fila.push_back({"H_ANTERIOR" + l, 10.0 * n});
        fila.push_back({"H_ACTUAL" + l, 10.0 * n + 2.5});
      }
      Insertar(tabla, fila);
    }
  }
  struct TCaso {
    TPeriodoGasto periodo;
    int tipo;
  };
  // An empty date leaves that end of the period open. The cases are no limits, both limits, only
  // an end with fuel 2, and only a start with fuel 1; type 0 takes either fuel.
  const std::vector<TCaso> casos = {{{}, 0}, {{hoy_.addDays(-120), hoy_.addDays(-20)}, 0},
                                    {{{}, hoy_.addDays(-60)}, 2}, {{hoy_.addDays(-90), {}}, 1}};
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.periodo.Desde.toString().toStdString() + " " + caso.periodo.Hasta.toString().toStdString() +
                 " fuel " + std::to_string(caso.tipo));
    const TGastosFlota flota = GastosFlota(ctx(), TGastoVehiFlota::Combustible, caso.periodo, caso.tipo);
    // Depends only on the end date: neither the start of the period nor the fuel type enters, here
    // or in the per-vehicle call below.
    const auto recorridos = RecorridoCombustibleFlota(ctx(), caso.periodo.Hasta);
    int con_lineas = 0;
    for (const int v : vehiculos) {
      const TSumasGasto propia = GastoCombustible(ctx(), v, caso.periodo, caso.tipo).Juntos();
      const auto it = flota.find(v);
      // A vehicle without lines may be missing from the fleet's map, which must mean the same as
      // the empty sums of its own query.
      const TSumasGasto de_flota = it != flota.end() ? it->second.Juntos() : TSumasGasto{};
      // Tells no lines at all from lines that add up to zero, which the comparison of values below
      // cannot do.
      EXPECT_EQ(propia.Material.Base.has_value(), de_flota.Material.Base.has_value()) << v;
      EXPECT_NEAR(ValorSuma(propia.Material.Base), ValorSuma(de_flota.Material.Base), 1e-9) << v;
      EXPECT_NEAR(ValorSuma(propia.Material.Total), ValorSuma(de_flota.Material.Total), 1e-9) << v;
      // Counts the vehicles with lines, so that a case in which both sides are empty everywhere
      // cannot pass.
      con_lineas += propia.Material.Base.has_value();
      const TRecorridoCombustible r = RecorridoCombustible(ctx(), v, caso.periodo.Hasta);
      const auto ir = recorridos.find(v);
      // As with the expenses, a vehicle missing from the map is compared as an empty record.
      const TRecorridoCombustible rf = ir != recorridos.end() ? ir->second : TRecorridoCombustible{};
      EXPECT_NEAR(r.Importe, rf.Importe, 1e-9) << v;
      EXPECT_NEAR(r.Km, rf.Km, 1e-9) << v;
      EXPECT_NEAR(r.Horas, rf.Horas, 1e-9) << v;
    }
    // Every case still finds lines on many of the refuelled vehicles.
    EXPECT_GE(con_lineas, static_cast<int>(vehiculos.size()) / 6);
  }
}

}  // namespace vehreports::testing
