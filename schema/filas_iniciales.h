// The rows a new main database starts with, before any sample data: the
// program parameters (Config), the installation record (BdRedConfig), the
// standard rights profiles, the year and month lists and the base
// catalogues (taxes, discounts, fuel types, payment methods). Every row has
// fPrueba False where the table has the flag, so removing the sample data
// keeps them, and Config.IMPUESTOS keeps pointing at an existing tax.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "schema/crear_base_datos.h"
#include "schema/usuarios.h"

namespace engine {
class TDataSession;
}

namespace schema {

struct TFirstRunOptions {
  std::string table_password{kDefaultTablePassword};
  // The year the year list ends with (and, without sample data, starts
  // with).
  int current_year = 2000;
  // The oldest year the sample data reaches, when there is any (0: none).
  int oldest_year = 0;
  // The installation's first users (BdRedUsuarios rows, sPassword empty).
  std::vector<TUsuarioInicial> users;
};

// Appends the first-run rows to the tables of a main database just made by
// CrearBaseDatos in `folder` (the tables must be closed elsewhere). Engine
// errors propagate: the first failing append stops the run.
void EscribirFilasIniciales(engine::TDataSession& session, const std::string& folder,
                            const TFirstRunOptions& options);

// The figures of the first-run rows, for their callers and checks.
inline constexpr int kActuTablas = 278;         // the migration level a fresh database is at
inline constexpr int kDiasAntelacion = 30;      // notice margins: days,
inline constexpr int kKmAntelacion = 1000;      // kilometres
inline constexpr int kHorasAntelacion = 50;     // and hours
inline constexpr double kDepositoMinimo = 500.0; // the tank quantity below which a notice is raised
inline constexpr int kWidthFotoInforme = 125;   // report header picture
inline constexpr int kHeightFotoInforme = 86;
inline constexpr std::string_view kVersionAdmin = "2.00";

}  // namespace schema
