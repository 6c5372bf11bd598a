// The fuel listing of every vehicle over a generated fleet reads the
// refuellings once for all the vehicles: each vehicle (and each of its
// machines) gets the rows its own listing gives, row for row.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/fuel/exportar_combus.h"
#include "app/fuel/informe_lista_combus.h"
#include "engine/core/session.h"
#include "schema/sample_scale.h"
#include "tests/app/calc/calc_fixture.h"

namespace fuel::testing {
namespace {

// A staged row: its date, litres, amount, total, distance, fuel and tank.
using TFilaLista = std::tuple<double, double, double, double, double, std::string, std::string>;
// The rows of each owner (plate shown and code), in the order staged.
using TFilasPorDueno = std::map<std::pair<std::string, int>, std::vector<TFilaLista>>;

TFilasPorDueno FilasListaCombus(const calc::CalcContext& ctx) {
  TFilasPorDueno filas;
  calc::TConsulta q(ctx, calc::TBase::Local, {"Select * Into Memory DbFilasListaCombus from ListaCombus"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    filas[{calc::Texto(q.Campo("S_MATRICULA")).toStdString(), calc::Entero(q.Campo("MATRICULA"))}].emplace_back(
        calc::Numero(q.Campo("FECHA")), calc::Numero(q.Campo("CANTIDAD")), calc::Numero(q.Campo("IMPORTE")),
        calc::Numero(q.Campo("TOTAL")), calc::Numero(q.Campo("RECORRIDO")),
        calc::Texto(q.Campo("COMBUSTIBLE")).toStdString(), calc::Texto(q.Campo("DEPOSITO")).toStdString());
  }
  return filas;
}

}  // namespace

class ListaCombusFlotaTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    schema::TSampleScaleOptions opciones;
    opciones.vehicles = 60;
    opciones.today = engine::EncodeDate(hoy_.year(), hoy_.month(), hoy_.day());
    schema::EscribirFlotaAmpliada(engine::GetEngineSession(), carpeta_ + "/main", opciones);
    // The generated refuellings name no fuel: a listed line needs one.
    calc::TConsulta(ctx(), calc::TBase::Principal,
                    {"Update Combustible Set Combustible1 = 1, S_Combustible1 = 'GASOLEO'"})
        .Ejecutar();
  }
  int Preparar(const TCriteriosListaCombus& c, int vehiculo) {
    app::lists::TProgreso progreso;
    return PrepararListaCombus(ctx(), c, vehiculo, {}, progreso, false);
  }
};

TEST_F(ListaCombusFlotaTest, EveryVehicleGetsTheRowsOfItsOwnListing) {
  std::vector<int> vehiculos;
  {
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Codigo Into Memory DbCodigosCombus from Matriculas"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) vehiculos.push_back(calc::Entero(q.Campo("CODIGO")));
  }
  ASSERT_GE(vehiculos.size(), 60u);
  // Every vehicle, with its machines, and the period that cuts through the
  // fleet's refuellings.
  TCriteriosListaCombus c;
  c.ConEquipos = true;
  c.filtro.Desde = hoy_.addDays(-200);
  c.VehiSele = 1;
  const int filas_flota = Preparar(c, 0);
  const TFilasPorDueno flota = FilasListaCombus(ctx());

  // Each vehicle of the fleet is listed.
  int duenos_vehiculo = 0;
  for (const auto& [dueno, filas] : flota) {
    for (int v : vehiculos) duenos_vehiculo += dueno.second == v ? 1 : 0;
  }
  EXPECT_GE(duenos_vehiculo, static_cast<int>(vehiculos.size()));

  // The listing of each fourth vehicle alone (one run per vehicle would
  // make a slow test): the same rows as the fleet's gave it.
  c.VehiSele = 0;
  int comparadas = 0;
  for (std::size_t i = 0; i < vehiculos.size(); i += 4) {
    Preparar(c, vehiculos[i]);
    const TFilasPorDueno propias = FilasListaCombus(ctx());
    ASSERT_FALSE(propias.empty()) << vehiculos[i];
    for (const auto& [dueno, filas] : propias) {
      const auto it = flota.find(dueno);
      ASSERT_NE(it, flota.end()) << dueno.first;
      EXPECT_EQ(it->second, filas) << dueno.first;
      comparadas += static_cast<int>(filas.size());
    }
  }
  EXPECT_GT(comparadas, static_cast<int>(vehiculos.size() / 4));
  EXPECT_GT(filas_flota, comparadas);
}

TEST_F(ListaCombusFlotaTest, TheExportOfEveryVehicleGivesEachVehiclesOwnLines) {
  std::vector<int> vehiculos;
  {
    calc::TConsulta q(ctx(), calc::TBase::Principal,
                      {"Select Codigo, Matricula Into Memory DbCodigosExcel from Matriculas Order By Matricula"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) vehiculos.push_back(calc::Entero(q.Campo("CODIGO")));
  }
  TCriteriosExcelCombus c;
  c.filtro.Desde = hoy_.addDays(-10);  // one of each vehicle's two refuellings
  c.VehiSele = 1;
  int pasos = 0;
  const std::vector<TFilaExcelCombus> flota = ReunirCombusExcel(ctx(), c, 0, false, {}, [&] { ++pasos; });
  EXPECT_EQ(pasos, static_cast<int>(flota.size()));
  // What each vehicle's own export gives, one after another in plate order.
  c.VehiSele = 0;
  std::vector<TFilaExcelCombus> por_vehiculo;
  for (std::size_t i = 0; i < vehiculos.size(); i += 3) {
    for (TFilaExcelCombus& f : ReunirCombusExcel(ctx(), c, vehiculos[i], false, {}, {})) por_vehiculo.push_back(f);
  }
  ASSERT_GE(por_vehiculo.size(), vehiculos.size() / 3);
  // The fleet's rows of those vehicles, in its order.
  std::vector<TFilaExcelCombus> muestra;
  for (const TFilaExcelCombus& f : flota) {
    for (const TFilaExcelCombus& p : por_vehiculo) {
      if (p.Matricula == f.Matricula) {
        muestra.push_back(f);
        break;
      }
    }
  }
  ASSERT_EQ(muestra.size(), por_vehiculo.size());
  for (std::size_t i = 0; i < muestra.size(); ++i) {
    EXPECT_EQ(muestra[i].Matricula, por_vehiculo[i].Matricula) << i;
    EXPECT_EQ(muestra[i].Fecha, por_vehiculo[i].Fecha) << i;
    EXPECT_EQ(muestra[i].Cantidad, por_vehiculo[i].Cantidad) << i;
    EXPECT_EQ(muestra[i].Total, por_vehiculo[i].Total) << i;
    EXPECT_EQ(muestra[i].Recorrido, por_vehiculo[i].Recorrido) << i;
  }
  EXPECT_GT(flota.size(), muestra.size());
  // "Vehículo Seleccionado" without a vehicle exports nothing (not every
  // vehicle's lines).
  EXPECT_TRUE(ReunirCombusExcel(ctx(), c, 0, false, {}, {}).empty());
}

}  // namespace fuel::testing
