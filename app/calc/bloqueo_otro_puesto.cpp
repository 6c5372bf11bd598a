/*
 * Checks an engine error code against three lock codes; the exception overload gets the code
 * through a dynamic cast before asking the same question.
 */
#include "app/calc/bloqueo_otro_puesto.h"

namespace calc {

bool EsBloqueoDeOtroPuesto(engine::TEngineErrorCode codigo) {
  return codigo == engine::ENGINE_LOCKED || codigo == engine::ENGINE_RECLOCKFAILED ||
         codigo == engine::ENGINE_LOCKTIMEOUT;
}

bool EsBloqueoDeOtroPuesto(const std::exception& error) {
  const auto* motor = dynamic_cast<const engine::EEngineError*>(&error);
  return motor != nullptr && EsBloqueoDeOtroPuesto(motor->ErrorCode());
}

}  // namespace calc
