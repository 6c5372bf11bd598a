// Registers the equipment maintenance page (TFormManttoEqui) as the
// equipment page's tab "TsEqui52".
#pragma once

#include "app/shell/registro_modulos.h"

namespace equipos {

void RegistrarPaginaManttoEqui(app::shell::TRegistroModulos& registro);

}  // namespace equipos
