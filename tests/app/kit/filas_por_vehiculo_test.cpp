// One query's rows over many vehicles taken vehicle by vehicle: the chosen
// vehicles in their order, each once, a codeless one left out, each
// vehicle's rows in the query's order, the rows of vehicles not chosen
// passed over, and the only vehicle named when one is chosen.
#include "app/kit/filas_por_vehiculo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_datos.h"
#include "tests/app/calc/calc_fixture.h"

namespace kit::filas_por_vehiculo_test {
namespace {

using calc::TBase;
using calc::TConsulta;
using calc::testing::CalcTest;

class FilasPorVehiculoTest : public CalcTest {};

TEST_F(FilasPorVehiculoTest, VisitsEachChosenVehiclesRowsInTheChoicesOrder) {
  // Fines of vehicles 7, 3, 9 and 5 (not chosen), interleaved in the table.
  std::vector<std::pair<int, int>> multas;  // vehicle, fine
  for (const int v : {7, 3, 5, 7, 9, 3, 7, 5}) multas.emplace_back(v, Insertar("Multas", {{"MATRICULA", v}}));
  const auto suyas = [&](int v) {
    std::vector<std::pair<int, int>> r;
    for (const auto& m : multas) {
      if (m.first == v) r.push_back(m);
    }
    return r;
  };
  const auto juntas = [&](std::initializer_list<int> vs) {
    std::vector<std::pair<int, int>> r;
    for (const int v : vs) {
      for (const auto& m : suyas(v)) r.push_back(m);
    }
    return r;
  };

  struct TCaso {
    const char* nombre;
    std::vector<int> elegidos;
    std::size_t cuantos;
    int unico;
    std::vector<std::pair<int, int>> esperadas;
    std::vector<std::size_t> lugares;  // each visited row's vehicle place
  };
  const std::vector<TCaso> casos = {
      {"in the choice's order", {9, 7, 3}, 3, 0, juntas({9, 7, 3}), {0, 1, 1, 1, 2, 2}},
      {"each once, codeless left out", {3, 0, 3, -2, 7, 3}, 2, 0, juntas({3, 7}), {0, 0, 1, 1, 1}},
      {"one vehicle", {7}, 1, 7, suyas(7), {0, 0, 0}},
      {"one vehicle twice", {0, 9, 9}, 1, 9, suyas(9), {0}},
      {"a vehicle without rows", {4, 3}, 2, 0, suyas(3), {1, 1}},
      {"nothing chosen", {0, -1}, 0, 0, {}, {}},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TFilasPorVehiculo filas(caso.elegidos);
    EXPECT_EQ(filas.Unico(), caso.unico);
    EXPECT_EQ(filas.Cuantos(), caso.cuantos);
    EXPECT_EQ(filas.Vacio(), caso.cuantos == 0);
    TConsulta q(ctx(), TBase::Principal,
                {"Select Codigo, Matricula Into Memory BdFilas from Multas" +
                 (filas.Unico() ? " Where Matricula = " + std::to_string(filas.Unico()) : std::string())});
    engine::TEngineQuery& r = q.Abrir();
    for (; !r.Eof(); r.Next()) filas.Anotar(calc::Entero(r.FieldByName("MATRICULA")), r);

    std::vector<std::pair<int, int>> vistas;
    filas.Recorrer(r, [&] {
      vistas.emplace_back(calc::Entero(r.FieldByName("MATRICULA")), calc::Entero(r.FieldByName("CODIGO")));
    });
    EXPECT_EQ(vistas, caso.esperadas);
    std::vector<std::size_t> lugares;
    filas.Recorrer(r, [&](std::size_t lugar) { lugares.push_back(lugar); });
    EXPECT_EQ(lugares, caso.lugares);
  }
}

TEST_F(FilasPorVehiculoTest, ChoosingOneByOneSaysWhichVehiclesAreNew) {
  TFilasPorVehiculo filas;
  EXPECT_TRUE(filas.Vacio());
  EXPECT_TRUE(filas.Elegir(5));
  EXPECT_EQ(filas.Unico(), 5);
  EXPECT_FALSE(filas.Elegir(5));
  EXPECT_FALSE(filas.Elegir(0));
  EXPECT_FALSE(filas.Elegir(-3));
  EXPECT_TRUE(filas.Elegir(2));
  EXPECT_EQ(filas.Cuantos(), 2u);
  EXPECT_EQ(filas.Unico(), 0);
}

}  // namespace
}  // namespace kit::filas_por_vehiculo_test
