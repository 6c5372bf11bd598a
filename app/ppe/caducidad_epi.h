// The expiry of an issued protective-equipment item: the delivery date
// plus its life, and the life as the line stores it.
#pragma once

#include <QDate>
#include <QString>

namespace ppe {

// The delivery date + the nearest whole day of `vida` × 365,25 ("A") or
// × 30,4375 ("M"), a half going to the even day, or + `vida` days ("D").
// Without a delivery date or with another unit: the engine's day zero
// (30/12/1899).
QDate FechaCaducaEpi(const QDate& entrega, int vida, const QString& tiempo);

// The life as stored in S_VIDA: "3 AÑOS", "3 MESES", "10 DIAS" (unaccented
// days, unlike the screen's text); empty for another unit.
QString TextoVidaGuardado(int vida, const QString& tiempo);

}  // namespace ppe
