/*
 * Composes description lines from record values; the data set overload reads the fields of the
 * current row and leaves the wording to the overload that takes plain values.
 */
#include "app/lists/linea_vehiculo.h"

#include "common/controles_fecha.h"
#include "engine/sql/datasets/dataset.h"
#include "platform/binding/ansi_text.h"

namespace app::lists {

QString DescripcionVehiculo(const QString& prefijo, long long kilometros, double horas, const QString& tipo,
                            const QString& marca, const QString& modelo) {
  // Ends in a space because the counter text that follows starts with a dash.
  const QString vehiculo = prefijo + tipo + QLatin1Char(' ') + marca + QLatin1Char(' ') + modelo + QLatin1Char(' ');
  const QString km = QStringLiteral("- Kilómetros: ") + common::FormatearNumero(static_cast<double>(kilometros), 0);
  const QString h = common::FormatearImporte(horas);
  // The case with both counters must come first, since either single test below would also accept
  // it and drop the other counter. With 0 kilometres and 10.5 hours the line ends in "- Horas:
  // 10,50". Negative counters are left out like zero.
  if (kilometros > 0 && horas > 0) return vehiculo + km + QStringLiteral(" / Horas: ") + h;
  if (horas > 0) return vehiculo + QStringLiteral("- Horas: ") + h;
  if (kilometros > 0) return vehiculo + km;
  return prefijo + marca + QLatin1Char(' ') + modelo;
}

QString DescripcionVehiculo(const QString& prefijo, const engine::TDataSet& tabla) {
  auto texto = [&](const char* campo) { return platform::binding::AnsiToQString(tabla.FieldByName(campo).AsString()); };
  return DescripcionVehiculo(prefijo, tabla.FieldByName("Kilometros").AsInteger(),
                             tabla.FieldByName("Total_Horas").AsFloat(), texto("S_TipoVehi"), texto("S_Marca"),
                             texto("S_Modelo"));
}

QString LineaInfoEquipo(const QString& matricula, const QString& codigo, double horas) {
  return QStringLiteral(" Matrícula: ") + matricula + QStringLiteral(",  Código: ") + codigo +
         QStringLiteral(",  Horas: ") + common::FormatearImporte(horas);
}

}  // namespace app::lists
