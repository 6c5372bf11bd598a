// The tables and fields levels name that the current database no longer
// has (older versions had them; the structure steps removed or never
// created them), with what each level does without them, and the names
// the carried levels read and write, which the database has.
#pragma once

#include <span>
#include <string_view>

namespace migracion {

struct TNombreAusente {
  std::string_view tabla;
  std::string_view campo;  // empty: the whole table
  std::string_view niveles;
  std::string_view sin_el;  // what the level does without it
};
std::span<const TNombreAusente> NombresAusentes();

struct TNombreUsado {
  std::string_view tabla;
  std::string_view campo;  // empty: the table itself
};
// The names the carried levels use.
std::span<const TNombreUsado> NombresUsados();

}  // namespace migracion
