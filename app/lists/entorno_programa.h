// What the modules' windows and registrations share about the running
// program's data modules: the calculations' context of the program, the
// open components refreshed after a calculation, the CODIGO of a table's
// current row.
#pragma once

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace engine {
class TEngineTable;
}

namespace app::shell {
class TBasesDatos;
class TPrograma;
}  // namespace app::shell

namespace app::lists {

// The calculations' context over the program's databases and state.
calc::CalcContext ContextoPrograma(app::shell::TPrograma& programa);

// After a calculation: the open components over the tables it rewrote show
// the new rows (one a user is editing keeps his edit).
void RefrescarTablasEscritas(app::shell::TBasesDatos& bases, const calc::TTablasEscritas& escritas);

// The CODIGO of the row a table component stands on; 0 when it is closed
// or empty.
int CodigoActual(const engine::TEngineTable& tabla);

}  // namespace app::lists
