#include "app/warehouse/reintento.h"

#include "common/mensajes.h"
#include "engine/core/errors.h"

namespace warehouse {

int CodigoBloqueo(const std::exception& error) {
  const auto* motor = dynamic_cast<const engine::EEngineError*>(&error);
  if (motor == nullptr) return 0;
  const int codigo = static_cast<int>(motor->ErrorCode());
  return codigo == 10258 || codigo == 10241 ? codigo : 0;
}

bool ConReintento(const std::function<void()>& trabajo) {
  // Each round is the user's answer; a run that never stops asking is the
  // user's choice, not a loop of ours.
  for (;;) {
    int codigo = 0;
    try {
      trabajo();
      return true;
    } catch (const std::exception& e) {
      codigo = CodigoBloqueo(e);
      if (codigo == 0) throw;
    }
    const QString texto = codigo == 10258
                              ? "El registro que está intentando editar se encuentra bloqueado por otro usuario."
                              : "La base de datos que está intentando editar se encuentra bloqueada por otro usuario.";
    if (!common::MostrarPregunta("Atención", texto + "\n¿Desea intentarlo de nuevo?", true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
      return false;
    }
  }
}

}  // namespace warehouse
