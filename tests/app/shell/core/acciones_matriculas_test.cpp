// The vehicle panel's pop-up menu: its entries, and which vehicle actions
// run for the list's rows, filter and earlier search, read from the real
// vehicle table.
#include <gtest/gtest.h>

#include "app/shell/abrir_tablas.h"
#include "app/shell/acciones_matriculas.h"
#include "app/shell/tabla_abierta.h"
#include "engine/sql/datasets/engine_table.h"
#include "tests/app/shell/core/shell_fixture.h"

namespace app::shell {
namespace {

TEST(AccionesMatriculas, EntradasDelMenuEnSuOrden) {
  const std::vector<QString> esperadas = {
      "AccionAnadirMatri", "AccionEditarMatri", "AccionEliminarMatri", "",
      "AccionBuscaMatri", "AccionRepiteBuscar", "", "AccionFiltroMatri", "AccionEliminarFiltroMatri", "",
      "AccionOcultarColumnas"};
  EXPECT_EQ(EntradasPmMatriculas(), esperadas);
}

TEST(AccionesMatriculas, CadaAccionSegunFilasFiltroYBusqueda) {
  struct Caso {
    TSituacionMatriculas situacion;
    const char* habilitadas;  // the menu's actions that run, by their initials
  };
  // A añadir, E editar, X eliminar, B buscar, R repetir, F filtro,
  // Q quitar filtro, C columnas.
  const Caso casos[] = {
      {{0, false, false}, "AFC"},
      {{0, false, true}, "AFC"},       // nothing listed: no repeat either
      {{0, true, false}, "AFQC"},      // a filter that leaves nothing can be removed
      {{3, false, false}, "AEXBFC"},
      {{3, false, true}, "AEXBRFC"},
      {{3, true, true}, "AEXBRFQC"},
  };
  const std::pair<char, const char*> iniciales[] = {
      {'A', "AccionAnadirMatri"}, {'E', "AccionEditarMatri"},   {'X', "AccionEliminarMatri"},
      {'B', "AccionBuscaMatri"},  {'R', "AccionRepiteBuscar"}, {'F', "AccionFiltroMatri"},
      {'Q', "AccionEliminarFiltroMatri"}, {'C', "AccionOcultarColumnas"}};
  for (const Caso& c : casos) {
    std::string hechas;
    for (const auto& [inicial, accion] : iniciales)
      if (AccionMatriHabilitada(accion, c.situacion)) hechas += inicial;
    EXPECT_EQ(hechas, c.habilitadas) << c.situacion.Vehiculos << " " << c.situacion.Filtrado << " "
                                     << c.situacion.Buscado;
  }
  EXPECT_FALSE(AccionMatriHabilitada("AccionSalir", {3, true, true}));
}

class AccionesMatriculasTabla : public testing::ShellTest {};

TEST_F(AccionesMatriculasTabla, SituacionLeidaDeLaTablaDeVehiculos) {
  engine::TEngineTable& matriculas = programa_->Bases.Tabla("TblMatriculas");
  // Closed: nothing listed, no filter.
  const TSituacionMatriculas cerrada = SituacionMatriculas(matriculas, true);
  EXPECT_EQ(cerrada.Vehiculos, 0);
  EXPECT_FALSE(cerrada.Filtrado);
  EXPECT_TRUE(cerrada.Buscado);

  AbrirTablasVehi(programa_->Bases);
  const TSituacionMatriculas abierta = SituacionMatriculas(matriculas, false);
  EXPECT_EQ(abierta.Vehiculos, 7);
  EXPECT_FALSE(abierta.Filtrado);

  matriculas.SetFilter("MATRICULA = '1234-BCD'");
  matriculas.SetFiltered(true);
  const TSituacionMatriculas filtrada = SituacionMatriculas(matriculas, false);
  EXPECT_EQ(filtrada.Vehiculos, 1);
  EXPECT_TRUE(filtrada.Filtrado);
  // An empty filter text filters nothing.
  matriculas.SetFilter("");
  EXPECT_FALSE(SituacionMatriculas(matriculas, false).Filtrado);
  matriculas.SetFiltered(false);
}

}  // namespace
}  // namespace app::shell
