// The expense run of "Todos los Vehículos" over a generated fleet reads each
// source once for all vehicles: every vehicle's rows are those its own
// sources give, row for row, and nothing more.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "app/vehreports/gastos_vehiculos.h"
#include "tests/app/vehreports/flota_fixture.h"

namespace vehreports::testing {
namespace {

// A ListaGastos row's sums: labour, its taxes, material, its taxes, total.
using TCifras = std::vector<double>;
using TFilas = std::map<std::pair<int, int>, TCifras>;

TFilas FilasListaGastos(const calc::CalcContext& ctx) {
  TFilas filas;
  calc::TConsulta q(ctx, calc::TBase::Local, {"Select * Into Memory DbFilasGastos from ListaGastos"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TCifras& c = filas[{calc::Entero(q.Campo("MATRICULA")), calc::Entero(q.Campo("ORDEN_TAREA"))}];
    for (const char* campo : {"IMPORTE_MOB", "IMPUESTOS_MOB", "IMPORTE_MAT", "IMPUESTOS_MAT", "TOTAL"}) {
      c.push_back(calc::Numero(q.Campo(campo)));
    }
  }
  return filas;
}

// What one vehicle's own sources give, as the per-vehicle run wrote it
// (with taxes).
TFilas FilasPorVehiculo(const calc::CalcContext& ctx, const TPeriodoGasto& p) {
  using C = const calc::CalcContext&;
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
      if (a.Vacio()) continue;
      filas[{v, orden}] = {a.BaseMob, a.ImpuMob, a.BaseMat, a.ImpuMat, a.BaseMob + a.ImpuMob + a.BaseMat + a.ImpuMat};
    }
  }
  return filas;
}

void MismasFilas(const TFilas& flota, const TFilas& por_vehiculo) {
  ASSERT_EQ(flota.size(), por_vehiculo.size());
  for (const auto& [clave, cifras] : por_vehiculo) {
    const auto it = flota.find(clave);
    ASSERT_NE(it, flota.end()) << "vehicle " << clave.first << " category " << clave.second;
    for (std::size_t i = 0; i < cifras.size(); ++i) {
      EXPECT_NEAR(it->second[i], cifras[i], 1e-6) << "vehicle " << clave.first << " category " << clave.second;
    }
  }
}

}  // namespace

TEST_F(FlotaTest, TheFleetsExpenseRunGivesEachVehicleWhatItsOwnSourcesGive) {
  // A period that cuts through the fleet's records: its ends apply to every
  // line table alike.
  {
    const TPeriodoGasto periodo{hoy_.addDays(-150), hoy_.addDays(-7)};
    TCriteriosInformes c;
    c.Tipo = 10;
    c.SoloMatriSel = false;
    c.ConImpuestos = true;
    c.FechaDesde = periodo.Desde;
    c.FechaHasta = periodo.Hasta;
    const auto inicio = std::chrono::steady_clock::now();
    const TResultadoGastos r = GenerarGastosMatriculas(ctx(), c);
    AnotarMedida("expense run of " + std::to_string(vehiculos_) + " vehicles", inicio);
    const TFilas flota = FilasListaGastos(ctx());
    EXPECT_EQ(r.FilasGastos, static_cast<int>(flota.size()));
    const TFilas esperadas = FilasPorVehiculo(ctx(), periodo);
    // The fleet's maintenance, breakdowns and refuellings give rows for
    // most vehicles.
    EXPECT_GT(esperadas.size(), static_cast<std::size_t>(vehiculos_));
    MismasFilas(flota, esperadas);
  }
}

}  // namespace vehreports::testing
