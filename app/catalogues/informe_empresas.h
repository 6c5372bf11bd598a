// The company list ("Listado de Empresas") over Empresas in the list's
// current order. With the installation logo in use (Logo_Activado) every
// page carries it and the companies follow one another; without it every
// company starts a new page under a header carrying its own logo.
#pragma once

#include <string>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace catalogos {

platform::report::PreparedReport InformeEmpresas(const calc::CalcContext& ctx, const std::string& indice = {});

}  // namespace catalogos
