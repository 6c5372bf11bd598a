// The two layouts of the work-hours listing ("Horas de trabajo Operarios")
// over the staged ListaHorTraPer, in the order of "Orden_Personal"
// (company, person, date):
// - detailed (landscape): a line per labour row with plate, hours, price,
//   discount and tax rates and amounts, total and notes; the person's,
//   company's and overall sums of hours, discount, taxable base, tax and
//   total;
// - hours only (portrait): a line per person and day with the day's hours;
//   the person's, company's and overall hours.
// With companies in use (Empre_Activa) each company starts a new page
// under its name; the company sums print at every change of company.
#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <tuple>
#include <utility>

#include "app/calc/calc_context.h"
#include "app/catalogues/informes_personal.h"
#include "platform/report/prepared_report.h"

namespace catalogos {

// The sums the bands print, read once from the staged rows.
struct TSumasListaHoras {
  std::map<std::pair<QString, QString>, TSumasHoras> operario;  // (company, person)
  std::map<QString, TSumasHoras> empresa;
  std::map<std::tuple<QString, QString, QDate>, double> dia;  // (company, person, day): hours
  TSumasHoras total;
};
TSumasListaHoras SumasListaHoras(const calc::CalcContext& ctx);

// Empty (nothing drawn) when nothing is staged.
platform::report::PreparedReport InformeHorasTrabajo(const calc::CalcContext& ctx, bool solo_horas);

}  // namespace catalogos
