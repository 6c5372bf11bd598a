// The maintenance intervals report ("Intervalos de Mantenimiento") over the
// staged ListaIntervalos, in the order `indice` names ("Empre_..." or
// "Matri_..."; an order the table lacks falls back to the task order of its
// kind): each company on its own pages, its name printed when companies
// are in use; per vehicle its plate, make and model, its counter
// ("Kilómetros:  " or, without kilometres, "Horas:  "), unit code and type;
// one line per task with its periods and its notes. The intervals page and
// the vehicle report dialog print it.
#pragma once

#include <QString>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace mantto {

platform::report::PreparedReport InformeIntervalos(const calc::CalcContext& ctx, const QString& indice);

// The vehicle's counter line: kilometres above 0, else hours above 0, else
// nothing.
QString ContadorIntervalos(double km, double horas);

}  // namespace mantto
