// The report tests' example job: 10/05/2024 at 40.000 km, positions 1-2,
// one labour line of 09/05/2024 (2 h x 30,00, 10 %, 21 %).
#pragma once

#include "app/maintenance/historico_mantto.h"
#include "tests/app/tyres/ruedas_fixture.h"

namespace ruedas::testing {

class InformesRuedasTest : public RuedasTest {
 protected:
  // The job of the example: 10/05/2024 at 40.000 km, positions 1-2, one
  // labour line of 09/05/2024 (2 h x 30,00, 10 %, 21 %).
  int Ejemplo() {
    const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1, 2}, "Juego nuevo", true);
    Cambiar("HorasRepRuedas", Lineas(a)[0], {{"FECHA", Dia(2024, 5, 9)}});
    return a;
  }
  std::vector<int> Lineas(int rueda) { return mantto::CodigosDe(ctx(), "HorasRepRuedas", Donde("Cod_Neu", rueda)); }
};

}  // namespace ruedas::testing
