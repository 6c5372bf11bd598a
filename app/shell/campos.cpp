/*
 * Converts field values both ways: dates as whole days counted from a fixed base day, texts
 * through the ANSI converter, with a text that cannot be stored refused before the field is
 * touched.
 */
#include "app/shell/campos.h"

#include <cmath>

#include "engine/core/errors.h"
#include "platform/binding/ansi_text.h"

namespace app::shell {
namespace {
// Day 0 of the stored count, so 1 is 31 December 1899.
const QDate kDiaCero(1899, 12, 30);
}

QDate FechaDe(const engine::TField& campo) {
  if (campo.IsNull()) return {};
  const double dias = campo.AsDateTime();
  if (dias <= 0) return {};
  // Rounding down drops the time of day: 2.75 gives day 2, 1 January 1900.
  return kDiaCero.addDays(static_cast<qint64>(std::floor(dias)));
}

void PonerFecha(engine::TField& campo, const QDate& fecha) {
  if (!fecha.isValid()) {
    campo.Clear();
    return;
  }
  campo.SetAsDateTime(static_cast<double>(kDiaCero.daysTo(fecha)));
}

QString TextoDe(const engine::TField& campo) { return platform::binding::AnsiToQString(campo.AsString()); }

void PonerTexto(engine::TField& campo, const QString& texto) {
  const auto ansi = platform::binding::QStringToAnsi(texto);
  if (!ansi) throw engine::EDatabaseError("El texto tiene caracteres que no se pueden guardar: " +
                                          texto.toStdString());
  campo.SetAsString(*ansi);
}

}  // namespace app::shell
