// The vehicle listing of "Todos los Vehículos" over a generated fleet: one
// walk over the staged vehicles, each vehicle's page with the fuels and
// drivers its own rows hold (read once for the whole listing), in the
// listing's order.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/vehreports/informes_listados.h"
#include "app/vehreports/listados_matri.h"
#include "tests/app/vehreports/flota_fixture.h"

namespace vehreports::testing {
namespace {

// The texts of one vehicle's own rows of a table, as a per-vehicle query
// reads them.
std::set<QString> TextosDeVehiculo(const calc::CalcContext& ctx, const char* tabla, const char* campo, int vehiculo) {
  std::set<QString> textos;
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbTextosVehi", std::string("from ") + tabla,
                     "Where Matricula = " + std::to_string(vehiculo)});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) textos.insert(calc::Texto(q.Campo(campo)));
  return textos;
}

}  // namespace

TEST_F(FlotaTest, TheFleetsVehicleListingPrintsEachVehicleWithItsOwnRows) {
  TCriteriosInformes c;
  c.Tipo = 0;
  c.SoloMatriSel = false;
  const auto inicio = std::chrono::steady_clock::now();
  const int filas = LlenarListaVehi(ctx(), c);
  const platform::report::PreparedReport informe = InformeListaVehiculos(ctx(), "Orden_Matri");
  AnotarMedida("vehicle listing of " + std::to_string(filas) + " vehicles (" +
                   std::to_string(informe.PageCount()) + " pages)",
               inicio);
  ASSERT_GE(filas, vehiculos_);
  ASSERT_GE(informe.PageCount(), filas);
  // The listing's vehicles, by plate, in the staged order.
  std::vector<QString> matriculas;
  std::map<QString, int> codigos;
  {
    calc::TTabla lista(ctx(), calc::TBase::Local, "ListaVehi");
    lista->SetIndexName("Orden_Matri");
    for (lista->First(); !lista->Eof(); lista->Next()) {
      matriculas.push_back(calc::Texto(lista.Campo("MATRICULA")));
      codigos[matriculas.back()] = calc::Entero(lista.Campo("COD_MATRI"));
    }
  }
  // Each vehicle's texts: from its plate up to the next vehicle's.
  std::map<QString, std::set<QString>> textos;
  std::vector<QString> orden;
  for (const auto& pagina : informe.pages) {
    for (const platform::report::DrawItem& item : pagina.items) {
      const QString texto = informe.ItemText(item);
      if (codigos.count(texto) != 0 && (orden.empty() || orden.back() != texto)) orden.push_back(texto);
      if (!orden.empty()) textos[orden.back()].insert(texto);
    }
  }
  EXPECT_EQ(orden, matriculas);
  for (const QString& m : matriculas) {
    for (const auto& [tabla, campo] : {std::pair{"ConductorVehi", "CONDUCTOR"}, std::pair{"CombusVehi", "COMBUSTIBLE"}}) {
      for (const QString& t : TextosDeVehiculo(ctx(), tabla, campo, codigos[m])) {
        if (t.isEmpty()) continue;
        EXPECT_EQ(textos[m].count(t), 1u) << m.toStdString() << " " << tabla << " " << t.toStdString();
      }
    }
  }
}

}  // namespace vehreports::testing
