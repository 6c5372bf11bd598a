#include "app/tyres/forms/registro_ruedas.h"

#include "app/shell/registro_modulos.h"

namespace ruedas {

void RegistrarRuedas(app::shell::TRegistroModulos& registro) {
  registro.Modulo("tyres");
}

}  // namespace ruedas
