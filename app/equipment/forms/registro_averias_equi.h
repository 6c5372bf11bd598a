// The equipment breakdowns' registration with the program: the breakdowns
// page (TFormAveriasEqui) in the equipment page's inner tab "TsEqui57".
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace equipos {

void RegistrarAveriasEqui(app::shell::TRegistroModulos& registro);

}  // namespace equipos
