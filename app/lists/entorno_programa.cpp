/*
 * Builds the calculations' context from the program's databases and state, refreshes the open
 * tables a calculation has written to, and reads the code of a table's current row.
 */
#include "app/lists/entorno_programa.h"

#include "app/shell/programa.h"
#include "engine/sql/datasets/engine_table.h"

namespace app::lists {

calc::CalcContext ContextoPrograma(app::shell::TPrograma& programa) {
  return calc::CalcContext(programa.Bases.Nombres(), programa.Estado);
}

void RefrescarTablasEscritas(app::shell::TBasesDatos& bases, const calc::TTablasEscritas& escritas) {
  for (const std::string& tabla : escritas) {
    engine::TEngineTable* componente = bases.FormDatos.TablaDeNombre(tabla);
    // FormDatos wins when both modules know the name; FormDatos1 is only a fallback.
    if (componente == nullptr) componente = bases.FormDatos1.TablaDeNombre(tabla);
    // Components that are closed or being edited are not in dsBrowse and are left alone, as is a
    // name neither module knows.
    if (componente != nullptr && componente->State() == engine::TDataSetState::dsBrowse) componente->Refresh();
  }
}

int CodigoActual(const engine::TEngineTable& tabla) {
  return tabla.Active() && !tabla.IsEmpty() ? tabla.FieldByName("CODIGO").AsInteger() : 0;
}

}  // namespace app::lists
