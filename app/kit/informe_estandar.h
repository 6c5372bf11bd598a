// A report on the program's standard page, as most listings start: its
// title, its rows, the print time of the workstation's clock, the kit's
// page header (holder, user) and, where a place is given, the title in
// bold in the page header. The caller sets the page's orientation first.
#pragma once

#include <QRectF>
#include <QString>
#include <optional>

#include "app/calc/calc_context.h"
#include "platform/report/report.h"

namespace kit {

void PrepararInforme(platform::report::Report& r, const calc::CalcContext& ctx, const QString& titulo,
                     platform::report::RowSource* filas, std::optional<QRectF> lugarTitulo = std::nullopt);

}  // namespace kit
