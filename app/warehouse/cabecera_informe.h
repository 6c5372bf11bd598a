// The page header of the warehouse's reports (and of the delivery note):
// the installation's holder and the user.
#pragma once

#include "app/calc/calc_context.h"
#include "platform/report/standard_page.h"

namespace warehouse {

platform::report::StandardPageData CabeceraInforme(const calc::CalcContext& ctx);

}  // namespace warehouse
