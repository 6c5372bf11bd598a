// What several levels share.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/migration/escalera_datos.h"

class QDate;

namespace engine {
class TDataSet;
class TField;
}

namespace migracion {

// Deletes every row of a main-database table with a "Delete from"
// statement, inside the level's unit of work.
void BorrarTodo(const TNivelEnCurso& nivel, std::string_view tabla);

// A date field's day number plus a number of years of 365.25 days, the
// fraction dropped; no value (a null result) when the base is not set.
double SumarAnios(double dia, int anios);

// Field-by-field copies between differently named fields: each pair is
// (target, source). An assignment whose source or target the table lacks is
// skipped, the target keeping its value (older databases may miss fields).
using TAsignaciones = std::vector<std::pair<std::string_view, std::string_view>>;
void Asignar(const engine::TDataSet& origen, engine::TDataSet& destino, const TAsignaciones& asignaciones);

// Whether the context's main database has a table of that name.
bool ExisteTabla(const calc::CalcContext& ctx, std::string_view tabla);

// Whether a boolean program parameter of the single Config row is set.
bool ParametroConfig(const TNivelEnCurso& nivel, std::string_view campo);

// The days-left text of an expiry date against today, first letter in
// capitals; empty without a date.
void EscribirDiasFaltan(engine::TField& campo, const QDate& hoy, const QDate& caducidad);

// A text written to a field, cut to the field's size.
void EscribirTextoCortado(engine::TField& campo, const std::string& texto);

// The sample-data flag of a row the ladder appends.
void MarcarPrueba(engine::TDataSet& destino);

// A memo's lines, split at its line breaks ("\r\n", "\n" or "\r"); a
// break at the very end adds no empty line, so an empty memo has none.
std::vector<std::string> Lineas(const std::string& memo);

}  // namespace migracion
