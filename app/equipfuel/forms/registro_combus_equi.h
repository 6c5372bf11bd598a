// The machines' fuel page: the equipment page's inner tab "TsEqui58".
#pragma once

#include "app/shell/registro_modulos.h"

namespace equipfuel {

void RegistrarCombusEqui(app::shell::TRegistroModulos& registro);

}  // namespace equipfuel
