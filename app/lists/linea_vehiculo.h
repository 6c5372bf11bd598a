// The one-line descriptions at the top of the list pages: the vehicle line
// of every vehicle-side page and the equipment line of the equipment pages.
#pragma once

#include <QString>

namespace engine {
class TDataSet;
}

namespace app::lists {

// prefix + type make model + "- Kilómetros: 12.345 / Horas: 10,50" (only the
// counters above 0); with neither counter, prefix + make + " " + model.
QString DescripcionVehiculo(const QString& prefijo, long long kilometros, double horas, const QString& tipo,
                            const QString& marca, const QString& modelo);
// The same from the current row of Matriculas or HistoMatriculas
// (Kilometros, Total_Horas, S_TipoVehi, S_Marca, S_Modelo).
QString DescripcionVehiculo(const QString& prefijo, const engine::TDataSet& tabla);

// " Matrícula: M,  Código: C,  Horas: 1.234,50".
QString LineaInfoEquipo(const QString& matricula, const QString& codigo, double horas);

}  // namespace app::lists
