// The cost per kilometre and hour of "Todos los Vehículos" over a generated
// fleet reads each source once for all vehicles: every vehicle's nine rows
// are those its own queries give, row for row; and a run the user stops
// leaves none of its rows.
#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/vehicles/filtro_vehiculos.h"
#include "app/vehreports/gasto_km.h"
#include "app/vehreports/pantalla_gasto_km.h"
#include "tests/app/vehreports/flota_fixture.h"

namespace vehreports::testing {
namespace {

struct TFilaGastoKm {
  std::optional<double> km;
  std::optional<double> hora;
  bool con_fecha = false;
};
using TFilasGastoKm = std::map<std::pair<int, std::string>, TFilaGastoKm>;

TFilasGastoKm FilasGastoKm(const calc::CalcContext& ctx) {
  TFilasGastoKm filas;
  calc::TConsulta q(ctx, calc::TBase::Local, {"Select * Into Memory DbFilasGastoKm from GastoKm"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    TFilaGastoKm& f = filas[{calc::Entero(q.Campo("MATRICULA")), calc::Texto(q.Campo("CONCEPTO")).toStdString()}];
    if (!q.Campo("GASTO_KM").IsNull()) f.km = calc::Numero(q.Campo("GASTO_KM"));
    if (!q.Campo("GASTO_HORA").IsNull()) f.hora = calc::Numero(q.Campo("GASTO_HORA"));
    f.con_fecha = !q.Campo("FECHA_AL").IsNull();
  }
  return filas;
}

// The CONCEPTO of the first category: every vehicle has a row of it.
std::string CategoriaPrimera() { return ConceptoGastoKm(kCategoriasGastoKm.front()); }

void VaciarFilasGastoKm(const calc::CalcContext& ctx) {
  calc::TConsulta(ctx, calc::TBase::Local, {"Delete from GastoKm"}).Ejecutar();
}

void MismasFilasGastoKm(const TFilasGastoKm& flota, const TFilasGastoKm& por_vehiculo) {
  ASSERT_EQ(flota.size(), por_vehiculo.size());
  for (const auto& [clave, esperada] : por_vehiculo) {
    const auto it = flota.find(clave);
    ASSERT_NE(it, flota.end()) << "vehicle " << clave.first << " " << clave.second;
    const TFilaGastoKm& f = it->second;
    const std::string donde = "vehicle " + std::to_string(clave.first) + " " + clave.second;
    ASSERT_EQ(f.km.has_value(), esperada.km.has_value()) << donde;
    ASSERT_EQ(f.hora.has_value(), esperada.hora.has_value()) << donde;
    if (esperada.km) {
      EXPECT_NEAR(*f.km, *esperada.km, 1e-9) << donde;
    }
    if (esperada.hora) {
      EXPECT_NEAR(*f.hora, *esperada.hora, 1e-9) << donde;
    }
    EXPECT_EQ(f.con_fecha, esperada.con_fecha) << donde;
  }
}

// Stops the run at its `detener`-th step.
class TProgresoDetenido final : public kit::IProgreso {
 public:
  explicit TProgresoDetenido(int detener) : detener_(detener) {}
  void Abrir(kit::TTituloProgreso) override { detenible_ = false; }
  void AbrirDetenible(kit::TTituloProgreso) override { detenible_ = true; }
  void Avanzar() override { ++pasos_; }
  void Cerrar() override {}
  bool Cancelado() const override { return detenible_ && pasos_ >= detener_; }

 private:
  int detener_;
  int pasos_ = 0;
  bool detenible_ = false;
};

}  // namespace

TEST_F(FlotaTest, TheFleetsCostPerKilometreGivesEachVehicleWhatItsOwnQueriesGive) {
  calc::TTabla gasto_km(ctx(), calc::TBase::Local, "GastoKm");
  std::vector<TVehiculoGastoKm> vehiculos;
  {
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select * Into Memory DbVehiFlotaKm from Matriculas"});
    for (q.Abrir(); !q.q().Eof(); q.q().Next()) vehiculos.push_back(VehiculoGastoKmDeFila(q.q()));
  }
  ASSERT_EQ(static_cast<int>(vehiculos.size()), vehiculos_);
  // No limit, and a limit that cuts through the fleet's records.
  for (const QDate& hasta : {QDate(), hoy_.addDays(-60)}) {
    SCOPED_TRACE(hasta.toString(Qt::ISODate).toStdString());
    // The per-vehicle computation of every seventh vehicle (it reads each
    // source once per vehicle: the whole fleet would make a slow test).
    VaciarFilasGastoKm(ctx());
    auto inicio = std::chrono::steady_clock::now();
    std::size_t muestra = 0;
    for (std::size_t i = 0; i < vehiculos.size(); i += 7, ++muestra) CalcularGastoKm(ctx(), gasto_km.t(), vehiculos[i], hasta);
    AnotarMedida("cost per km of " + std::to_string(muestra) + " vehicles, per vehicle", inicio);
    const TFilasGastoKm por_vehiculo = FilasGastoKm(ctx());
    ASSERT_EQ(por_vehiculo.size(), muestra * kCategoriasGastoKm.size());

    VaciarFilasGastoKm(ctx());
    inicio = std::chrono::steady_clock::now();
    const TFuentesGastoKmFlota fuentes(ctx(), hasta);
    for (const TVehiculoGastoKm& v : vehiculos) fuentes.Calcular(gasto_km.t(), v);
    AnotarMedida("cost per km of " + std::to_string(vehiculos_) + " vehicles, set-wide", inicio);
    TFilasGastoKm flota = FilasGastoKm(ctx());
    ASSERT_EQ(flota.size(), vehiculos.size() * kCategoriasGastoKm.size()) << "nine rows for every vehicle";
    // The fleet's records give figures to most rows, not only zeros.
    int con_coste = 0;
    for (const auto& [clave, f] : por_vehiculo) con_coste += (f.km.value_or(0) > 0 || f.hora.value_or(0) > 0) ? 1 : 0;
    EXPECT_GT(con_coste, static_cast<int>(muestra));
    std::erase_if(flota, [&](const auto& fila) { return !por_vehiculo.count({fila.first.first, CategoriaPrimera()}); });
    MismasFilasGastoKm(flota, por_vehiculo);
  }
}

TEST_F(FlotaTest, AStoppedCostPerKilometreRunLeavesOnlyTheScreensVehicle) {
  int primero = 0;
  {
    calc::TConsulta q(ctx(), calc::TBase::Principal, {"Select Codigo Into Memory DbPrimeroKm from Matriculas"});
    q.Abrir();
    primero = calc::Entero(q.Campo("CODIGO"));
  }
  TProgresoDetenido progreso(vehiculos_ / 2);
  TPantallaGastoKm p(ctx(), {primero, ""}, &progreso);
  p.Mostrar();
  EXPECT_FALSE(p.ImprimirTodos().has_value());
  // The screen's own vehicle again, its nine rows and no other.
  const TFilasGastoKm filas = FilasGastoKm(ctx());
  EXPECT_EQ(filas.size(), kCategoriasGastoKm.size());
  for (const auto& [clave, f] : filas) EXPECT_EQ(clave.first, primero);
}

// The screen's vehicle list reads only the vehicles' codes: the same
// vehicles in the same order as a walk of their whole records under the
// page's order and the vehicle filter (ties of an order in the table's
// own order).
TEST_F(FlotaTest, TheCostScreensVehicleListKeepsThePagesOrderReadingOnlyCodes) {
  struct TCaso {
    const char* orden;
    int estado;  // the vehicle filter's state; -1: none
  };
  const TCaso casos[] = {{"", -1},         {"Orden_Marca", -1}, {"Orden_Km", -1},
                         {"Orden_Modelo", -1}, {"Orden_Km", 5},      {"Orden_Empre", 0}};
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(std::string(caso.orden) + " " + std::to_string(caso.estado));
    vehicles::CriteriosFiltroVehi criterios;
    criterios.EstadoVehi = caso.estado;
    vehicles::EstablecerCriterios(*ctx().estado, criterios);
    ASSERT_EQ(vehicles::CriteriosActuales(*ctx().estado).TextoFiltro().isEmpty(), caso.estado < 0);
    std::vector<int> enteros;
    auto inicio = std::chrono::steady_clock::now();
    {
      calc::TTabla matriculas(ctx(), calc::TBase::Principal, "Matriculas");
      if (*caso.orden != 0) matriculas->SetIndexName(caso.orden);
      const QString filtro = vehicles::CriteriosActuales(*ctx().estado).TextoFiltro();
      if (!filtro.isEmpty()) {
        matriculas->SetFilter(filtro.toStdString());
        matriculas->SetFiltered(true);
      }
      for (matriculas->First(); !matriculas->Eof(); matriculas->Next())
        enteros.push_back(calc::Entero(matriculas.Campo("CODIGO")));
    }
    AnotarMedida("vehicle list of the cost screen, whole records", inicio);
    ASSERT_GT(enteros.size(), 10u);
    if (caso.estado < 0) {
      EXPECT_GE(enteros.size(), static_cast<std::size_t>(vehiculos_));
    }
    inicio = std::chrono::steady_clock::now();
    const TPantallaGastoKm p(ctx(), {enteros.front(), caso.orden});
    AnotarMedida("vehicle list of the cost screen, codes", inicio);
    EXPECT_EQ(p.ListaVehiculos(), enteros);
  }
}

}  // namespace vehreports::testing
