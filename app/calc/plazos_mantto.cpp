/*
 * Works out due dates and status texts from the arguments alone, with no stored state. The
 * FechaProx functions build on SumarMeses and compare intervals in days, and the Estado functions
 * share one pattern: empty text when there is no due value or it is beyond the margin.
 */
#include "app/calc/plazos_mantto.h"

#include <cmath>

#include "common/controles_fecha.h"

namespace calc {

QDate SumarMeses(const QDate& fecha, int meses) {
  // The fraction is dropped once, after multiplying, so 12 months give 365 days and not 12 times
  // 30.
  return fecha.addDays(static_cast<qint64>(std::floor(meses * 30.4375)));
}

QDate SumarAnios(const QDate& fecha, int anios) {
  return fecha.addDays(static_cast<qint64>(std::floor(anios * 365.25)));
}

std::optional<QDate> FechaProxVehiculo(const QDate& fecha, int meses, int dias) {
  std::optional<QDate> prox;
  if (dias < meses * 30.4375) prox = SumarMeses(fecha, meses);
  // Runs last so that days replace a months date already set: 6 months and 100 days give 100 days.
  if (dias > 0) prox = fecha.addDays(dias);
  return prox;
}

std::optional<QDate> FechaProxEquipo(const QDate& fecha, int meses, int dias) {
  // 6 months are 182.625 days, so 100 days lose to them and 200 days win.
  if (meses > 0 && dias > 0) return dias < meses * 30.4375 ? SumarMeses(fecha, meses) : fecha.addDays(dias);
  if (meses > 0) return SumarMeses(fecha, meses);
  if (dias > 0) return fecha.addDays(dias);
  return std::nullopt;
}

int HorasEnteras(double horas) {
  const double abajo = std::floor(horas);
  const double resto = horas - abajo;
  if (resto > 0.5) return static_cast<int>(abajo) + 1;
  if (resto < 0.5) return static_cast<int>(abajo);
  // Exactly half: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::fmod(abajo, 2.0) == 0 ? abajo : abajo + 1);
}

QString EstadoKm(int km_actual, int km_prox, int margen) {
  // The sum is widened so a large reading plus the margin cannot overflow int. With 50000 due and
  // a margin of 1000, notices start at 49000.
  if (km_prox <= 0 || static_cast<long long>(km_actual) + margen < km_prox) return {};
  if (km_prox < km_actual) return "Está pasado " + common::FormatearNumero(km_actual - km_prox, 0) + " Km";
  return "Faltan " + common::FormatearNumero(km_prox - km_actual, 0) + " Km";
}

QString EstadoHoras(double horas_actual, double horas_prox, double margen) {
  if (horas_prox <= 0 || horas_actual + margen < horas_prox) return {};
  if (horas_actual > horas_prox) return "Está pasado " + common::FormatearNumero(horas_actual - horas_prox, 2) + " Horas";
  return "Faltan " + common::FormatearNumero(horas_prox - horas_actual, 2) + " Horas";
}

QString EstadoFecha(const QDate& hoy, const QDate& fecha_prox, int margen) {
  if (!fecha_prox.isValid()) return {};
  const qint64 dias = hoy.daysTo(fecha_prox);
  // Today and overdue are tested before the margin, so both are reported whatever the margin is.
  if (dias == 0) return QStringLiteral("Caduca Hoy");
  if (dias < 0) return "Está pasado " + QString::number(-dias) + " días";
  if (dias <= margen) return "Faltan " + QString::number(dias) + " días";
  return {};
}

}  // namespace calc
