/*
 * Reduces the notice flags to one answer; a flag added to TAvisos must be added here to count.
 */
#include "app/shell/servicios.h"

namespace app::shell {

bool TAvisos::Alguno() const {
  return ManttoPdte || ControlPendiente || FaltaCombus || FaltaMonedaCombus || CaducaEpi || StockMinRepu ||
         ManttoPdteEqui || CaducaControlesEqui || CaducaPerConducir || CaducaTarConductor || CaducaDesTar ||
         CaducaPuntosCon || CaducaCap || CaducaContrato || CaducaAdr;
}

}  // namespace app::shell
