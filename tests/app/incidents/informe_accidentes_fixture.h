// The accident report's world: two vehicles of one company, the first with
// accidents of 02/01/2025 (281,93) and 04/01/2025 (100,00), the second one
// of 03/01/2025 (50,00).
#pragma once

#include "app/incidents/informe_accidentes.h"
#include "tests/app/incidents/incidencias_fixture.h"

namespace incidencias::testing {

class InformeAccidentesTest : public IncidenciasTest {
 protected:
  void SetUp() override {
    IncidenciasTest::SetUp();
    w_ = Vehiculo("5678-FGH", 50000);
    primero_ = Ejemplo();
    Cambiar("Accidentes", primero_, {{"FECHA", Dia(2025, 1, 2)}});
    segundo_ = ConManoObra(v_, QDate(2025, 1, 4), 100);
    otro_ = ConManoObra(w_, QDate(2025, 1, 3), 50);
  }
  // An accident of the vehicle with one labour line of that amount.
  int ConManoObra(int vehiculo, const QDate& fecha, double importe) {
    TEditorAccidentes ed(ctx(), 1, vehiculo);
    ed.Mostrar();
    ed.Datos.Fecha = fecha;
    ManoObra(ed, 0, 0, importe, 0, 0);
    EXPECT_TRUE(ed.Aceptar());
    return ed.Accidente();
  }
  static TCriteriosInformeAccidentes Todos() { return {}; }

  int w_ = 0, primero_ = 0, segundo_ = 0, otro_ = 0;
};

}  // namespace incidencias::testing
