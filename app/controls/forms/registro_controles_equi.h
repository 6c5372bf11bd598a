// The machines' side of the controls in the program: the equipment page's
// controls tab ("TsEqui60"), the main window's action "Controles" that shows
// it, and the catalogue "Tipos de Controles (Equipos)".
#pragma once

#include "app/shell/registro_modulos.h"

namespace controles {

void RegistrarControlesEqui(app::shell::TRegistroModulos& registro);

}  // namespace controles
