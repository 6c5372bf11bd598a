// A large fleet for measuring the programs at size: `crear_bd --sample-scale
// N` writes, beside the sample data set (sample_data.h), N vehicles of its
// own and rows in proportion, every row flagged fPrueba True:
//
//   per vehicle   one Matriculas row with its fuel (CombusVehi) and driver
//                 (ConductorVehi) rows; 10 maintenance records
//                 (Mantenimiento) of 3 to 6 lines (one HorasRepMantto, 2 to 5
//                 RepuMantto, each parts line issued from the warehouse as a
//                 SalidaRep row), one TareasManttoRealizadas row each and the
//                 next due (ProxMantto) of the last; one breakdown (Averias)
//                 with one labour and one parts line; two refuellings
//                 (Combustible);
//   per 4 vehicles one driver; per 20 one mechanic (Conductores);
//   per 4 vehicles one article (StockRep, at least 20) with two entries
//                 (EntraRep).
//
// The rows come from a seeded sequence: one seed and one N always give the
// same rows; the time grows with N alone (every table is kept open while
// the rows are appended, nothing is looked up). Each module's rows are one
// part (TParteAmpliacion) with its own function, run in order; a module
// that joins the generator adds its part to PartesAmpliacion().
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/files/text/sql_text.h"
#include "schema/crear_base_datos.h"

namespace engine {
class TDataSession;
}

namespace schema {

struct TSampleScaleOptions {
  int vehicles = 0;
  std::uint64_t seed = 1;
  std::string table_password{kDefaultTablePassword};
  // The day taken as today (engine day number).
  engine::TEngineDate today = 0;
  // Called now and then with the vehicles done so far (of `vehicles`).
  std::function<void(int done, int total)> progress;
};

// What the generator wrote, by kind.
struct TSampleScaleCounts {
  int vehicles = 0, people = 0, articles = 0, entries = 0;
  int maintenance = 0, maintenance_lines = 0, issues = 0, breakdowns = 0, refuellings = 0;
  // The sum of the maintenance records' TOTAL_MANTTO.
  double maintenance_total = 0;
};

namespace ampliacion {
class TContextoAmpliacion;
}

// One module's part of the large fleet.
struct TParteAmpliacion {
  const char* modulo;
  void (*escribir)(ampliacion::TContextoAmpliacion& contexto);
};

// The parts in the order they run (the people and articles before the
// vehicles that refer to them).
const std::vector<TParteAmpliacion>& PartesAmpliacion();

// Appends the large fleet to a main database holding its first-run rows.
// Engine errors propagate.
TSampleScaleCounts EscribirFlotaAmpliada(engine::TDataSession& session, const std::string& folder,
                                         const TSampleScaleOptions& options);

}  // namespace schema
