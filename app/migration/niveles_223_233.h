// Levels 224 to 233: tyre hours, km histories' distances, protective
// equipment's person data, refuellings linked to route refuellings, route
// history income, stock regularisations' money and the maintenance,
// breakdown and route-expense amounts and totals.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 224: a tyre record counted in kilometres (or with neither kilometres nor
// hours) loses its hours.
void HorasRuedasKm(TNivelEnCurso& nivel);
// 227: the distance of each history km reading, of vehicles and trailers.
void RecorridoHistoKm(TNivelEnCurso& nivel);
// 228: the person's state and job on protective equipment issued.
void PersonaDatosEpi(TNivelEnCurso& nivel);
// 230: each route refuelling's line n links the first vehicle refuelling
// with the same vehicle, date n and quantity n that has no link yet.
void EnlaceCombusRuta(TNivelEnCurso& nivel);
// 231: a history route without itineraries for its vehicle moves its
// income into expenses.
void IngresosSinItinerarios(TNivelEnCurso& nivel);
// 232: a stock regularisation takes its article's price and rate codes and
// the money of its difference at that price.
void DineroRegularizaciones(TNivelEnCurso& nivel);
// 233: the stored money of maintenance, breakdown and route-expense lines,
// then their records' totals.
void ImportesManttoAverias(TNivelEnCurso& nivel);

}  // namespace migracion
