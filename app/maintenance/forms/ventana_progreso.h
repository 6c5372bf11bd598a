// The maintenance runs' progress on screen: the shared progress window of
// both programs with the caption of the run's kind, and the hourglass.
#pragma once

#include <optional>

#include "app/maintenance/progreso_mantto.h"
#include "common/barra_progreso.h"

namespace mantto {

class TVentanaProgreso final : public IProgresoMantto {
 public:
  TVentanaProgreso() = default;
  ~TVentanaProgreso() override;
  TVentanaProgreso(const TVentanaProgreso&) = delete;
  TVentanaProgreso& operator=(const TVentanaProgreso&) = delete;

  void Abrir(TTituloProgreso titulo) override;
  void Avanzar() override;
  void Cerrar() override;

 private:
  std::optional<common::TModoProgreso> modo_;
  std::optional<common::TBarraProgresoAbierta> barra_;
};

}  // namespace mantto
