// Route sheets to and from the history (HistoRutas and its three line
// twins, by COD_RUTA), through the shared history mover: each sheet with its
// lines is copied and deleted in one transaction, only the rows copied, so
// a sheet another workstation adds meanwhile stays live. The vehicle and its
// fuels go along (HistoMatriculas, HistoCombusUsaVehi).
#pragma once

#include <QString>

#include <vector>

#include <utility>

#include <QDate>

#include "app/calc/calc_context.h"

namespace routes {

// The criteria of the move: one vehicle (0 every vehicle) and the last
// departure date moved (a null date: no date limit).
struct TCriteriosPasoRutas {
  int vehiculo = 0;
  QDate hasta;
  // The driver and service (0 any) and the first departure date moved.
  int conductor = 0, servicio = 0;
  QDate desde{};
};

// The move dialog's drivers (code, name, by name): those of the company of
// the archived-vehicle filter, every driver when it has none.
std::vector<std::pair<int, QString>> ConductoresPasoRutas(const calc::CalcContext& ctx, int empresa);

// The sheets moved.
int PasarRutasAHistorico(const calc::CalcContext& ctx, const TCriteriosPasoRutas& criterios);
// "&Aceptar" of the move dialog: vehi_sele 0 the page's vehicle
// (`criterios.vehiculo`), 1 every vehicle, -1 no choice (nothing). Without
// the create or modify right, the rights message; the page's vehicle with
// no sheet, "No hay datos para pasar al Histórico"; then the question and
// the move. The sheets moved, -1 when nothing ran.
int AceptarPasoHistoRutas(const calc::CalcContext& ctx, int vehi_sele, TCriteriosPasoRutas criterios);
// Deletes one archived sheet (its HistoRutas row's CODIGO) with its lines.
int BorrarHistoRuta(const calc::CalcContext& ctx, int histo);

}  // namespace routes
