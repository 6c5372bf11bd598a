// The vehicle current in the main window's vehicle list, as the modules'
// pages open on it (0 when the list is closed or empty).
#pragma once

namespace app::shell {
class TPrograma;
}

namespace kit {

int VehiculoPrincipal(app::shell::TPrograma& programa);

}  // namespace kit
