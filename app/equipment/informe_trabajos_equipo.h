// The works hours report ("Trabajos de Equipos", the works page's
// "Imprimir"): the works within the dialog's dates of the current machine
// ("Selccionado") or of the machines the saved filter selects with the
// current machine's company ("Todos"), staged in the local
// ListaTrabajosEqui (app::lists::PrepararListaHorasEqui) and printed by
// machine (by company first with the company option) with each machine's
// and company's total hours worked.
#pragma once

#include <QDate>
#include <optional>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace equipos {

struct TCriteriosHorasEqui {
  bool Uno = true;
  int Equipo = 0;  // the current machine
  QDate Desde, Hasta;
};

// The rows staged.
int LlenarListaHorasEqui(const calc::CalcContext& ctx, const TCriteriosHorasEqui& c);
platform::report::PreparedReport InformeHorasEqui(const calc::CalcContext& ctx);
// Both, or "No hay datos de trabajos de equipos para listar".
std::optional<platform::report::PreparedReport> GenerarInformeHorasEqui(const calc::CalcContext& ctx,
                                                                        const TCriteriosHorasEqui& c);

}  // namespace equipos
