// The readings report dialog's rules: each kind keeps its date range from
// one opening to the next, the boxes show the chosen kind's range, and a
// printed report clears its kind's range only.
#include <gtest/gtest.h>

#include "app/controls/informe_lecturas.h"
#include "tests/app/controls/controles_fixture.h"

namespace controles::testing {
namespace {

class CriteriosListaLecturasTest : public ControlesTest {};

TEST_F(CriteriosListaLecturasTest, EachKindKeepsItsRangeBetweenOpeningsUntilItsReportPrints) {
  TMemoriaListaLecturas memoria;
  {
    TReglasListaLecturas reglas(ctx(), &memoria);
    reglas.Mostrar();
    reglas.ElegirListado(0);
    reglas.CambiarDesde("01/02/2025");
    reglas.Recordar();
    reglas.CambiarHasta("28/02/2025");
    reglas.Recordar();
    reglas.ElegirListado(1);
    EXPECT_FALSE(reglas.Criterios().Desde.isValid());
    reglas.CambiarHasta("31/03/2025");
    reglas.Recordar();
  }  // closed without a report (Cancelar)
  EXPECT_EQ(memoria.Desde[0], QDate(2025, 2, 1));
  EXPECT_EQ(memoria.Hasta[0], QDate(2025, 2, 28));
  EXPECT_EQ(memoria.Hasta[1], QDate(2025, 3, 31));

  TReglasListaLecturas reglas(ctx(), &memoria);
  reglas.Mostrar();
  // Opened again: nothing chosen, the boxes empty; a kind brings its range.
  EXPECT_FALSE(reglas.Criterios().Desde.isValid());
  EXPECT_EQ(reglas.Listado(), -1);
  reglas.ElegirSeleccion(1);
  reglas.ElegirListado(0);
  TCriteriosListaLecturas c = reglas.CriteriosLista();
  EXPECT_EQ(c.VehiSele, 1);
  EXPECT_EQ(c.Listado, 0);
  EXPECT_EQ(c.Desde, QDate(2025, 2, 1));
  EXPECT_EQ(c.Hasta, QDate(2025, 2, 28));
  // An incomplete box is no limit, for now and for the next opening.
  reglas.CambiarDesde("01/0_/____");
  reglas.Recordar();
  EXPECT_FALSE(memoria.Desde[0].isValid());
  reglas.CambiarDesde("15/02/2025");
  reglas.Recordar();
  // The kilometre report printed: its range and the boxes cleared, the hours' kept.
  reglas.InformeImpreso();
  EXPECT_FALSE(reglas.Criterios().Desde.isValid());
  EXPECT_FALSE(reglas.Criterios().Hasta.isValid());
  EXPECT_FALSE(memoria.Desde[0].isValid());
  EXPECT_FALSE(memoria.Hasta[0].isValid());
  reglas.ElegirListado(1);
  EXPECT_EQ(reglas.CriteriosLista().Hasta, QDate(2025, 3, 31));
  EXPECT_EQ(memoria.Hasta[1], QDate(2025, 3, 31));
}

TEST_F(CriteriosListaLecturasTest, DatesTypedBeforeAKindBecomeThatKindsRange) {
  TMemoriaListaLecturas memoria;
  memoria.Desde[1] = QDate(2024, 1, 1);
  TReglasListaLecturas reglas(ctx(), &memoria);
  reglas.Mostrar();
  reglas.CambiarDesde("05/05/2025");
  reglas.Recordar();  // no kind yet: nothing kept
  EXPECT_EQ(memoria.Desde[1], QDate(2024, 1, 1));
  reglas.ElegirListado(1);
  EXPECT_EQ(reglas.CriteriosLista().Desde, QDate(2025, 5, 5));
  EXPECT_EQ(memoria.Desde[1], QDate(2025, 5, 5));
  // Without the page's memory, the ranges last one opening.
  TReglasListaLecturas sola(ctx(), nullptr);
  sola.Mostrar();
  sola.ElegirListado(0);
  EXPECT_FALSE(sola.CriteriosLista().Desde.isValid());
}

}  // namespace
}  // namespace controles::testing
