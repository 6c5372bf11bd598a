/*
 * Recomputes the licence expiry of each Conductores row, and refreshes the copies of personnel
 * fields held in other tables. The copying levels share one pattern: a lookup over Conductores is
 * built with the fields needed, then CopiarPorCodigo gets the target table, its person-code field
 * and pairs of target and source field. The source fields in the pairs must be among those the
 * lookup was built with.
 */
#include "app/migration/niveles_personal.h"

#include "app/calc/calc_datos.h"
#include "app/migration/comunes_migracion.h"
#include "app/migration/copia_por_codigo.h"

namespace migracion {

void CaducidadPermisoConducir(TNivelEnCurso& nivel) {
  calc::TTabla conductores(nivel.ctx(), calc::TBase::Principal, "Conductores");
  for (conductores->First(); !conductores->Eof(); conductores->Next()) {
    const double expedido = calc::Numero(conductores.Campo("FECHA_EXP"));
    const double renovado = calc::Numero(conductores.Campo("FECHA_RENOV"));
    const int validez = calc::Entero(conductores.Campo("VALIDEZ"));
    conductores->Edit();
    engine::TField& caduca = conductores.Campo("CADUCA_PER_CON");
    // A date counts only when its number is above zero. With both dates present, VALIDEZ 10 runs
    // from the renewal and the issue date is ignored.
    if (renovado > 0) {
      caduca.SetAsFloat(SumarAnios(renovado, validez));
    } else if (expedido > 0) {
      caduca.SetAsFloat(SumarAnios(expedido, validez));
    } else {
      // Clearing keeps an old expiry from outliving its dates.
      caduca.Clear();
    }
    conductores->Post();
    nivel.Punto();
  }
  BorrarTodo(nivel, "CaducaPerCon");
  BorrarTodo(nivel, "CaducaTarCon");
}

void NombreReceptores(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo personal(nivel.ctx(), "Conductores", {"CONDUCTOR"});
  CopiarPorCodigo(nivel, "RecepRep", "RECIBIDO_POR", personal, {{"S_RECIBIDO_POR", "CONDUCTOR"}});
}

void CargoDatosEpi(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo personal(nivel.ctx(), "Conductores", {"CARGO", "S_CARGO"});
  CopiarPorCodigo(nivel, "DatosEpi", "PERSONAL", personal, {{"CARGO", "CARGO"}, {"S_CARGO", "S_CARGO"}});
}

void CargoCaducaEpi(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo personal(nivel.ctx(), "Conductores", {"CARGO", "S_CARGO"});
  CopiarPorCodigo(nivel, "CaducaEpi", "COD_PERSONAL", personal, {{"CARGO", "CARGO"}, {"S_CARGO", "S_CARGO"}});
}

void PersonaEpi(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo personal(nivel.ctx(), "Conductores", {"ESTADO_PERSONA", "CARGO", "S_CARGO"});
  const TAsignaciones asignaciones{{"ESTADO_PERSONA", "ESTADO_PERSONA"}, {"S_CARGO", "S_CARGO"}, {"CARGO", "CARGO"}};
  CopiarPorCodigo(nivel, "DatosEpi", "PERSONAL", personal, asignaciones);
  // The same lookup serves both tables; only the name of the person-code field differs.
  CopiarPorCodigo(nivel, "CaducaEpi", "COD_PERSONAL", personal, asignaciones);
}

void NombreOperarios(TNivelEnCurso& nivel) {
  const TCopiaPorCodigo personal(nivel.ctx(), "Conductores", {"CONDUCTOR"});
  for (const char* tabla : {"HorasRepMantto", "HorRepManttoEqui", "HorasRepAver", "HorRepAverEqui",
                            "HorasRepAccidentes", "HorasRepRuedas"}) {
    CopiarPorCodigo(nivel, tabla, "OPERARIO", personal, {{"S_OPERARIO", "CONDUCTOR"}});
  }
}

}  // namespace migracion
