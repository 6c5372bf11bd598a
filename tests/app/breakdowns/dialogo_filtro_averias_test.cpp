// The breakdowns pages' filter dialog (vehicles and machines): it shows the
// filter in force, the state's enable rule, and what Accept gives.
#include <gtest/gtest.h>

#include "app/breakdowns/dialogo_filtro_averias.h"
#include "tests/app/breakdowns/averias_fixture.h"

namespace averias::testing {
namespace {

class DialogoFiltroAveriasTest : public AveriasTest {};

TEST_F(DialogoFiltroAveriasTest, ShowsTheFilterInForceAndAcceptGivesWhatWasChanged) {
  TFiltroAverias actual;
  actual.Estado = 1;
  actual.Taller = 4;
  actual.Grupo = 9;
  actual.Desde = QDate(2026, 1, 1);
  actual.Hasta = QDate(2026, 3, 31);
  TDialogoFiltroAverias d(ctx());
  d.Mostrar(actual);
  const kit::TCriteriosHisto& c = d.Reglas().Criterios();
  EXPECT_EQ(c.Taller, 4);
  EXPECT_EQ(c.Otro("Grupo"), 9);
  EXPECT_EQ(c.Desde, QDate(2026, 1, 1));
  EXPECT_EQ(c.Hasta, QDate(2026, 3, 31));
  EXPECT_EQ(d.IndiceEstado(), 1);
  EXPECT_TRUE(d.QuitarEstadoHabilitado());

  // Nothing changed: Accept gives the same filter and marks the dialog.
  estado().DialogoAceptado = false;
  const TFiltroAverias igual = d.Aceptar();
  EXPECT_EQ(igual.Estado, 1);
  EXPECT_EQ(igual.Taller, 4);
  EXPECT_EQ(igual.Grupo, 9);
  EXPECT_EQ(igual.Desde, actual.Desde);
  EXPECT_EQ(igual.Hasta, actual.Hasta);
  EXPECT_TRUE(estado().DialogoAceptado);

  // State and group removed, the workshop cleared.
  d.QuitarEstado();
  EXPECT_EQ(d.IndiceEstado(), -1);
  EXPECT_FALSE(d.QuitarEstadoHabilitado());
  d.Reglas().QuitarOtro("Grupo");
  d.Reglas().QuitarTaller();
  const TFiltroAverias f = d.Aceptar();
  EXPECT_EQ(f.Estado, -1);
  EXPECT_EQ(f.Taller, 0);
  EXPECT_EQ(f.Grupo, 0);
  EXPECT_EQ(f.Desde, actual.Desde);  // the dates stay
  d.ElegirEstado(2);
  EXPECT_EQ(d.Aceptar().Estado, 2);
  EXPECT_TRUE(d.QuitarEstadoHabilitado());

  // A date typed digit by digit counts only once its tenth character is in.
  const QString fecha = QStringLiteral("01/03/2026");
  for (int n = 1; n <= fecha.size(); ++n) {
    d.Reglas().CambiarDesde(fecha.left(n) + QString(fecha.size() - n, QLatin1Char('_')));
    EXPECT_EQ(d.Reglas().Criterios().Desde, n < fecha.size() ? QDate() : QDate(2026, 3, 1)) << n;
  }
}

TEST_F(DialogoFiltroAveriasTest, AStateOutsideTheListShowsNoneButCanBeRemoved) {
  struct TCaso {
    int estado, indice;
    bool quitar;
  };
  for (const TCaso& k : {TCaso{-1, -1, false}, TCaso{0, 0, true}, TCaso{2, 2, true}, TCaso{3, -1, true}}) {
    TFiltroAverias actual;
    actual.Estado = k.estado;
    TDialogoFiltroAverias d(ctx());
    d.Mostrar(actual);
    EXPECT_EQ(d.IndiceEstado(), k.indice) << k.estado;
    EXPECT_EQ(d.QuitarEstadoHabilitado(), k.quitar) << k.estado;
    EXPECT_FALSE(d.Reglas().Criterios().Otros.count("Grupo")) << k.estado;
  }
}

}  // namespace
}  // namespace averias::testing
