/*
 * Copies the configured holder and user into the standard page data that a report header prints.
 */
#include "app/warehouse/cabecera_informe.h"

namespace warehouse {

platform::report::StandardPageData CabeceraInforme(const calc::CalcContext& ctx) {
  platform::report::StandardPageData d;
  d.holder = ctx.Config().Titular;
  d.user = ctx.Config().Usuario;
  return d;
}

}  // namespace warehouse
