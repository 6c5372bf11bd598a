/*
 * Works out when an issued item expires and writes its life as text; both functions take the same
 * unit letters and have their own result for an unknown unit.
 */
#include "app/ppe/caducidad_epi.h"

#include <cmath>

#include "app/calc/calc_datos.h"

namespace ppe {
namespace {

// Nearest whole number, halves to the even one.
long long RedondeoPar(double valor) {
  const double suelo = std::floor(valor);
  const double resto = valor - suelo;
  auto entero = static_cast<long long>(suelo);
  // Both factors are exact in binary, so comparing with 0.5 is reliable. Two years give 730.5 and
  // stay at 730; six give 2191.5 and go up to 2192.
  if (resto > 0.5 || (resto == 0.5 && entero % 2 != 0)) ++entero;
  return entero;
}

}  // namespace

QDate FechaCaducaEpi(const QDate& entrega, int vida, const QString& tiempo) {
  if (!entrega.isValid()) return calc::kDiaCero;
  if (tiempo == QLatin1String("A")) return entrega.addDays(RedondeoPar(vida * 365.25));
  if (tiempo == QLatin1String("M")) return entrega.addDays(RedondeoPar(vida * 30.4375));
  if (tiempo == QLatin1String("D")) return entrega.addDays(vida);
  return calc::kDiaCero;
}

QString TextoVidaGuardado(int vida, const QString& tiempo) {
  const QString n = QString::number(vida);
  if (tiempo == QLatin1String("A")) return n + QStringLiteral(" AÑOS");
  if (tiempo == QLatin1String("M")) return n + QStringLiteral(" MESES");
  if (tiempo == QLatin1String("D")) return n + QStringLiteral(" DIAS");
  return {};
}

}  // namespace ppe
