/*
 * Carries out the daily update as thin steps, each handing the stored context to the free function
 * that does the work and adding no logic of its own. No step calls another, so the order in which
 * they run is left to the caller. What the steps share is ctx_, and only the fuel-tank step keeps
 * a result, in avisos_.
 */
#include "app/calc/pasos_actualizacion.h"

#include "app/calc/avisos.h"
#include "app/calc/caducidad_controles.h"
#include "app/calc/caducidad_personal.h"
#include "app/calc/prox_mantto_equipo.h"
#include "app/calc/prox_mantto_vehiculo.h"

namespace calc {

void TPasosActualizacionCalc::ActualizarTablas(engine::TEngineTable& tbl_config) {
  // Calling an empty std::function throws, so the test turns a missing hook into a step that does
  // nothing.
  if (escalera_) escalera_(tbl_config);
}
// The calc:: prefix is needed here and below: the member of the same name hides the free function
// inside the class.
void TPasosActualizacionCalc::ComprobarAnioActual() { calc::ComprobarAnioActual(ctx_); }
void TPasosActualizacionCalc::CalcularProxManttoVehiculos() { CalcularProxManttoVehiculo(ctx_, 0, false, {}); }
// With the flag false the code 0 is not used as a machine code, and the returned list of written
// tables is dropped.
void TPasosActualizacionCalc::CalcularProxManttoEquipos() { CalcularProxManttoEquipo(ctx_, 0, false, {}); }
void TPasosActualizacionCalc::CaducidadControlesVehiculos() { calc::CaducidadControlesVehiculos(ctx_, {}); }
void TPasosActualizacionCalc::CaducidadEpi() { calc::CaducidadEpi(ctx_, 0, false); }
void TPasosActualizacionCalc::CaducidadControlEqui() { calc::CaducidadControlEqui(ctx_, 0, false); }
// avisos_ is filled here, so Avisos() returns default values until this step has run.
void TPasosActualizacionCalc::AvisosDepositosCombus() { calc::AvisosDepositosCombus(ctx_, avisos_); }
void TPasosActualizacionCalc::CaducidadPermisoConducir() { calc::CaducidadPermisoConducir(ctx_, 0, false); }
void TPasosActualizacionCalc::CaducidadTarjetaTacografo() { calc::CaducidadTarjetaTacografo(ctx_, 0, false); }
void TPasosActualizacionCalc::CaducidadDescargaTarjeta() { calc::CaducidadDescargaTarjeta(ctx_, 0, false); }
void TPasosActualizacionCalc::CaducidadPuntosCarne() { calc::CaducidadPuntosCarne(ctx_, 0, false); }
void TPasosActualizacionCalc::CaducidadCap() { calc::CaducidadCap(ctx_, 0, false); }
void TPasosActualizacionCalc::CaducidadAdr() { calc::CaducidadAdr(ctx_, 0, false); }
void TPasosActualizacionCalc::CaducidadContrato() { calc::CaducidadContrato(ctx_, 0, false); }
void TPasosActualizacionCalc::AbrirTablasAvisos() { calc::AbrirTablasAvisos(ctx_); }

}  // namespace calc
