// A run's progress on screen: the shared progress window of both programs
// with the caption of the run's kind, and the hourglass. Opened for a run
// that can be stopped (AbrirDetenible) it shows the stop button, and the
// run's steps throw ECanceladoProgreso once the user clicked it.
#pragma once

#include <optional>

#include "app/kit/progreso.h"
#include "common/barra_progreso.h"

namespace kit {

class TVentanaProgreso final : public IProgreso {
 public:
  TVentanaProgreso() = default;
  ~TVentanaProgreso() override;
  TVentanaProgreso(const TVentanaProgreso&) = delete;
  TVentanaProgreso& operator=(const TVentanaProgreso&) = delete;

  void Abrir(TTituloProgreso titulo) override;
  void AbrirDetenible(TTituloProgreso titulo) override;
  void Avanzar() override;
  void Cerrar() override;
  bool Cancelado() const override;

 private:
  void AbrirVentana(TTituloProgreso titulo, bool detenible);
  std::optional<common::TModoProgreso> modo_;
  std::optional<common::TBarraProgresoAbierta> barra_;
};

}  // namespace kit
