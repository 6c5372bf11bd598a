// What the routes page and the sheet editor's line tabs show: the sheets of
// a vehicle and the lines of a sheet as display rows (Spanish numbers and
// dates), with the page's total line.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "app/calc/calc_context.h"

namespace routes {

struct TFilaRuta {
  int codigo = 0;
  QStringList textos;
};

QStringList TitulosHojas();
QStringList TitulosItinerarios();
QStringList TitulosGastos();
QStringList TitulosCombus();

// The vehicle's sheets by departure.
std::vector<TFilaRuta> FilasHojas(const calc::CalcContext& ctx, int vehiculo);
// The sheet's lines.
std::vector<TFilaRuta> FilasItinerarios(const calc::CalcContext& ctx, int ruta);
std::vector<TFilaRuta> FilasGastos(const calc::CalcContext& ctx, int ruta);
std::vector<TFilaRuta> FilasCombus(const calc::CalcContext& ctx, int ruta);
// "Total Ruta: " + the sum of TOTAL over the vehicle's sheets + two blanks.
QString TotalRutasVehiculo(const calc::CalcContext& ctx, int vehiculo);

}  // namespace routes
