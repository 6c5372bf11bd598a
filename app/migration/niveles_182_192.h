// Levels 182 to 189 and 192 (and 176, which shares 184's copy): vehicle state on route sheets, workshop names
// on breakdowns, history vehicle copies and their fuels, the itinerary
// catalogue, periodic controls' money and days left, control notices'
// expiry flag, external work's labour money and km readings' distance.
#pragma once

#include "app/migration/escalera_datos.h"

namespace migracion {

// 182: the vehicle's state code on its route sheets (a state that is not a
// whole number leaves the sheets as they are and is logged).
void EstadoVehiculoRutas(TNivelEnCurso& nivel);
// 183: the workshop's name on breakdowns.
void NombreTallerAverias(TNivelEnCurso& nivel);
// 176, 184: a vehicle history copy for each vehicle of the history
// maintenance records, of the history route sheets, that has none.
void HistoVehiculosMantto(TNivelEnCurso& nivel);
void HistoVehiculosRutas(TNivelEnCurso& nivel);
// 185: each history vehicle's fuels copied into the history fuels, once.
void HistoCombustiblesVehiculos(TNivelEnCurso& nivel);
// 186: one itinerary per route tariff that names one.
void ItinerariosTarifas(TNivelEnCurso& nivel);
// 187: a periodic control's stored money and days-left text.
void DineroPlazoControles(TNivelEnCurso& nivel);
// 188: control notices expired by today are flagged.
void CaducadoAvisosControles(TNivelEnCurso& nivel);
// 189: external work with a labour amount: labour from hours x price.
void ManoObraRepExterna(TNivelEnCurso& nivel);
// 192: each km reading's distance.
void RecorridoKilometros(TNivelEnCurso& nivel);

}  // namespace migracion
