// The SQL condition helpers of the protective-equipment queries.
#pragma once

#include <QDate>
#include <string>

namespace ppe {

// A date as SQL text: 'yyyy-mm-dd'.
inline std::string FechaSqlEpi(const QDate& fecha) {
  return "'" + fecha.toString("yyyy-MM-dd").toStdString() + "'";
}

// Appends a term: " Where " before the first, " and " between.
inline void AnadirTerminoEpi(std::string& condicion, const std::string& termino) {
  condicion += condicion.empty() ? " Where " : " and ";
  condicion += termino;
}

}  // namespace ppe
