// The daily update's steps of the shared calculations, as the shell's
// step service: the next maintenance of every vehicle and machine, the
// expiry notices, the fuel-tank check and the driver documents, each for
// everything and without filter. The migration ladder and the derived
// vehicle values belong to other modules: the ladder step calls the hook
// the executable gives (nothing when none), which the ladder's module
// registers as a TCrearEscalera object.
#pragma once

#include <functional>

#include "app/calc/calc_context.h"
#include "app/shell/servicios.h"

namespace calc {

class TPasosActualizacionCalc : public app::shell::IPasosActualizacion {
 public:
  using TEscalera = std::function<void(engine::TEngineTable& tbl_config)>;
  explicit TPasosActualizacionCalc(CalcContext ctx, TEscalera escalera = {})
      : ctx_(std::move(ctx)), escalera_(std::move(escalera)) {}

  void ActualizarTablas(engine::TEngineTable& tbl_config) override;
  void ComprobarAnioActual() override;
  void CalcularProxManttoVehiculos() override;
  void CalcularProxManttoEquipos() override;
  void CaducidadControlesVehiculos() override;
  void CaducidadEpi() override;
  void CaducidadControlEqui() override;
  void AvisosDepositosCombus() override;
  void CaducidadPermisoConducir() override;
  void CaducidadTarjetaTacografo() override;
  void CaducidadDescargaTarjeta() override;
  void CaducidadPuntosCarne() override;
  void CaducidadCap() override;
  void CaducidadAdr() override;
  void CaducidadContrato() override;
  void AbrirTablasAvisos() override;
  void CerrarTablasAvisos() override {}

  // The fuel-tank flags of the last check.
  const app::shell::TAvisos& Avisos() const { return avisos_; }

 private:
  CalcContext ctx_;
  TEscalera escalera_;
  app::shell::TAvisos avisos_;
};

// Makes the ladder step over a context: the object the ladder's module
// registers, the program's services give it to TPasosActualizacionCalc.
using TCrearEscalera = std::function<TPasosActualizacionCalc::TEscalera(const CalcContext&)>;

}  // namespace calc
