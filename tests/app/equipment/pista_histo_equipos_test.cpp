// The archived-machine grid's hint: the archived-equipment filter's
// criteria with the names of their catalogue records.
#include "app/equipment/pista_histo_equipos.h"

#include <gtest/gtest.h>

#include "app/equipment/filtro_equipos.h"
#include "tests/app/equipment/equipos_fixture.h"

namespace equipos::testing {
namespace {

using PistaHistoEquiposTest = EquiposTest;

TEST_F(PistaHistoEquiposTest, DescribeLosCriteriosConSusNombres) {
  const QString cr(QChar(13));
  TFiltroEquipos f;
  EXPECT_EQ(PistaFiltroHistoEquipos(ctx(), f), "Filtro aplicado:");

  f.Empresa = Catalogo("Empresas", "EMPRESA", "NORTE SL");
  f.Tipo = Catalogo("TiposEqui", "EQUIPO", "GRÚA");
  f.Estado = 2;
  f.SEstado = "Baja";
  f.FechaDel = QDate(2025, 1, 2);
  EXPECT_EQ(PistaFiltroHistoEquipos(ctx(), f), "Filtro aplicado:" + cr + "Empresa: NORTE SL" + cr + "Tipo: GRÚA" + cr +
                                                   "Estado: Baja" + cr + "Fecha Alta: 02/01/2025");

  // A caption left over without a state, and a key whose record is gone.
  f = {};
  f.SEstado = "Baja";
  f.Marca = 9999;
  EXPECT_EQ(PistaFiltroHistoEquipos(ctx(), f), "Filtro aplicado:" + cr);
}

}  // namespace
}  // namespace equipos::testing
