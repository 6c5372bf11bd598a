#include "app/breakdowns/forms/registro_averias.h"

#include "app/shell/registro_modulos.h"

namespace averias {

void RegistrarAverias(app::shell::TRegistroModulos& registro) {
  registro.Modulo("breakdowns");
}

}  // namespace averias
