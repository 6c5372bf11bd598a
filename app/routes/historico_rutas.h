// Route sheets to and from the history (HistoRutas and its three line
// twins, by COD_RUTA), through the shared history mover: each sheet with its
// lines is copied and deleted in one transaction, only the rows copied, so
// a sheet another workstation adds meanwhile stays live. The vehicle and its
// fuels go along (HistoMatriculas, HistoCombusUsaVehi).
#pragma once

#include <QDate>

#include "app/calc/calc_context.h"

namespace routes {

// The criteria of the move: one vehicle (0 every vehicle) and the last
// departure date moved (a null date: no date limit).
struct TCriteriosPasoRutas {
  int vehiculo = 0;
  QDate hasta;
};

// The sheets moved.
int PasarRutasAHistorico(const calc::CalcContext& ctx, const TCriteriosPasoRutas& criterios);
// Deletes one archived sheet (its HistoRutas row's CODIGO) with its lines.
int BorrarHistoRuta(const calc::CalcContext& ctx, int histo);

}  // namespace routes
