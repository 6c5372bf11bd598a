// The sample data set of a fresh main database: a small fleet a new user
// can try the programs on, every row flagged fPrueba True so that removing
// the sample data leaves the first-run rows (filas_iniciales.h) alone.
//
// Dates are relative to the day the database is made: the oldest lies
// kSampleOldestDays before it, the notices it implies (maintenance due, a
// control and a driving licence about to expire, a tank and an article
// running low) fall within the margins of Config at that moment. Money
// follows the programs' line rules: amount = quantity x price, discount =
// amount x rate / 100, base = amount - discount, tax = base x rate / 100,
// total = base + tax; a record's TOTAL_MOB / TOTAL_MAT are the sums of its
// labour and parts lines. Every S_ text is a copy of the named row's text.
#pragma once

#include <string>

#include "engine/files/text/sql_text.h"
#include "schema/crear_base_datos.h"

namespace engine {
class TDataSession;
}

namespace schema {

inline constexpr int kSampleOldestDays = 400;

struct TSampleOptions {
  std::string table_password{kDefaultTablePassword};
  // The day taken as today (engine day number).
  engine::TEngineDate today = 0;
};

// The year of the oldest sample date for `today`: the year list of the
// first-run rows starts there.
int SampleOldestYear(engine::TEngineDate today);

// Appends the sample rows to a main database that already holds its
// first-run rows (the base catalogues and Config are read from it). Engine
// errors propagate; a text that does not fit its field is refused, not cut.
void EscribirDatosPrueba(engine::TDataSession& session, const std::string& folder,
                         const TSampleOptions& options);

}  // namespace schema
