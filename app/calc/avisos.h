// The notices check: which kinds of notice have rows (maintenance pending,
// controls, protective equipment, minimum stock, driver documents,
// equipment maintenance and controls, fuel tanks low), for the main
// window's notices button and its actions. The maintenance and control
// notices count only the vehicles (equipment) of the saved list filters;
// the others count for everybody.
#pragma once

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/shell/servicios.h"

namespace calc {

// Recounts every notice table and the tanks; true when any notice is
// pending (the button's visibility).
bool ComprobarAvisos(const CalcContext& ctx, app::shell::TAvisos& avisos);

// The two fuel-tank flags: one tank at or below the minimum quantity
// (F_Cantidad) or money (otherwise); only one of the two is watched.
void AvisosDepositosCombus(const CalcContext& ctx, app::shell::TAvisos& avisos);

// The list of years holds the current year.
TTablasEscritas ComprobarAnioActual(const CalcContext& ctx);

// Before a daily update under the application account: the maintenance
// and control notice tables start empty.
TTablasEscritas AbrirTablasAvisos(const CalcContext& ctx);

// The check as the shell's notices service.
class TAvisosCalculados : public app::shell::IAvisos {
 public:
  explicit TAvisosCalculados(CalcContext ctx) : ctx_(std::move(ctx)) {}
  bool ComprobarAvisos(app::shell::TAvisos& avisos) override { return calc::ComprobarAvisos(ctx_, avisos); }

 private:
  CalcContext ctx_;
};

}  // namespace calc
