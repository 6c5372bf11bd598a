// The equipment register's registration with the program
// (app/shell/registro_modulos.h): the equipment page (page code 25) whose
// inner tabs (PcEquiposEqui) it fills: "TsEqui25" the machines' register,
// "TsEqui63" the works; the other tabs come from the sub-pages other
// modules register under "PcEquiposEqui" (equipos::TSubpaginaEquipos) and
// stay placeholders without one. Also the pending equipment maintenance
// notice.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace equipos {

void RegistrarEquipos(app::shell::TRegistroModulos& registro);

}  // namespace equipos
