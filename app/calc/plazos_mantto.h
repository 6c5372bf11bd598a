// The rules of next maintenance shared by vehicles and equipment, as pure
// functions: when a task falls due after a maintenance, and the status text
// of a pending task ("Faltan 1.000 Km", "Está pasado 3 días", "Caduca
// Hoy"). Numbers are written with the program's own number format
// (thousands ".", decimals ","), never the system locale's.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace calc {

// Months count 30.4375 days; only the date part is kept.
QDate SumarMeses(const QDate& fecha, int meses);
// A year counts 365.25 days, the time of day dropped.
QDate SumarAnios(const QDate& fecha, int anios);

// Vehicles: a plan in days wins over a plan in months; none: nullopt (the
// due date stays as it was).
std::optional<QDate> FechaProxVehiculo(const QDate& fecha, int meses, int dias);
// Equipment: with both, the longer interval wins.
std::optional<QDate> FechaProxEquipo(const QDate& fecha, int meses, int dias);

// Whole hours of an interval: the nearest whole number, halves to even.
int HorasEnteras(double horas);

// Status texts; empty when the task is not within its margin.
QString EstadoKm(int km_actual, int km_prox, int margen);
QString EstadoHoras(double horas_actual, double horas_prox, double margen);
QString EstadoFecha(const QDate& hoy, const QDate& fecha_prox, int margen);

}  // namespace calc
