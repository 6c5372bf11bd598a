#include "app/migration/niveles_personal.h"

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"

namespace migracion {

void CaducidadPermisoConducir(TNivelEnCurso& nivel) {
  calc::TTabla conductores(nivel.ctx(), calc::TBase::Principal, "Conductores");
  for (conductores->First(); !conductores->Eof(); conductores->Next()) {
    const double expedido = calc::Numero(conductores.Campo("FECHA_EXP"));
    const double renovado = calc::Numero(conductores.Campo("FECHA_RENOV"));
    const int validez = calc::Entero(conductores.Campo("VALIDEZ"));
    conductores->Edit();
    engine::TField& caduca = conductores.Campo("CADUCA_PER_CON");
    if (renovado > 0) {
      caduca.SetAsFloat(SumarAnios(renovado, validez));
    } else if (expedido > 0) {
      caduca.SetAsFloat(SumarAnios(expedido, validez));
    } else {
      caduca.Clear();
    }
    conductores->Post();
    nivel.Punto();
  }
  BorrarTodo(nivel, "CaducaPerCon");
  BorrarTodo(nivel, "CaducaTarCon");
}

}  // namespace migracion
