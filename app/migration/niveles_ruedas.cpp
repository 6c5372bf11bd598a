/*
 * Scans each tyre's RUEDA_n flags from 1 up to the first field that does not exist, and records
 * position and state for those set.
 */
#include "app/migration/niveles_ruedas.h"

#include <string>

#include "app/calc/calc_datos.h"

namespace migracion {

void PosicionesRuedas(TNivelEnCurso& nivel) {
  calc::TTabla ruedas(nivel.ctx(), calc::TBase::Principal, "Ruedas");
  for (ruedas->First(); !ruedas->Eof(); ruedas->Next()) {
    for (int n = 1;; ++n) {
      engine::TField* rueda = ruedas->FindField("RUEDA_" + std::to_string(n));
      if (rueda == nullptr) break;
      if (rueda->IsNull() || !rueda->AsBoolean()) continue;
      ruedas->Edit();
      ruedas.Campo("COD_LOCA_" + std::to_string(n)).SetAsInteger(n);
      ruedas.Campo("ESTADO_" + std::to_string(n)).SetAsString("U");
      // With RUEDA_1 and RUEDA_3 set, ESTADO_1 becomes "U" at 1 and is emptied at 3.
      if (n >= 2) ruedas.Campo("ESTADO_1").Clear();
      ruedas->Post();
    }
    nivel.Punto();
  }
}

}  // namespace migracion
