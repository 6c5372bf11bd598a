// Vehicle and equipment counters only ever go up: a record carrying a
// reading (maintenance, breakdown, tyres, refuelling ...) raises the
// odometer (Matriculas.Kilometros), the engine hours (Total_Horas) or the
// machine's hours (Equipos1.Horas_Trabajo) of the vehicle or machine given
// by code, with one conditional update ("... Where Codigo = :c and
// counter < :value", an empty counter counting as 0): never another row,
// never lowered by a concurrent save.
#pragma once

#include <QDate>
#include <string>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace calc {

// True when the counter was raised.
bool ActualizarKmVehiculo(const CalcContext& ctx, int vehiculo, int km);
bool ActualizarHorasVehiculo(const CalcContext& ctx, int vehiculo, double horas);
bool ActualizarHorasEquipo(const CalcContext& ctx, int equipo, double horas);

// Raises the vehicle's counters from a saved record by its counting kind
// (CONTROL_MANTTO: 0 kilometres, 1 hours, 2 both; on the route sheets page
// 23 kilometres only).
TTablasEscritas ActualizarContadorVehiculo(const CalcContext& ctx, const std::string& tabla, int registro, int vehiculo,
                                           int control_mantto, const std::string& campo_km,
                                           const std::string& campo_horas, int pagina);

// After a vehicle maintenance is saved: its tasks' due values move forward.
TTablasEscritas CalcularProxManttoRegistro(const CalcContext& ctx, const std::string& tabla, int registro,
                                           int vehiculo);

// Raises the machine's hours from a saved record's hours field.
TTablasEscritas ActualizarHorasEquipoRegistro(const CalcContext& ctx, const std::string& tabla,
                                              const std::string& campo_clave, const std::string& campo_horas,
                                              int registro, int equipo);

// The vehicle's reading on a day or up to 20 days before it, from its
// refuelling records (the history when it has none): kilometres when it
// has kilometres, else hours; each day is looked up on the three fuel
// lines before the day before. False, values untouched, when none.
bool KmHorasEnFecha(const CalcContext& ctx, int vehiculo, int& km, double& horas, const QDate& fecha);

}  // namespace calc
