// The fleet program's modules, in the order they register with the
// program's registry (app/shell/registro_modulos.h). This is the one place
// that lists them; a new module adds its registration here.
#pragma once

namespace app::shell {
class TRegistroModulos;
}

namespace app::shell::programa {

// Registers every module (a module already registered adds nothing).
void RegistrarModulos(TRegistroModulos& registro);

}  // namespace app::shell::programa
